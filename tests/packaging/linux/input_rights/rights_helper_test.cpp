// The rights helper as pkexec runs it, built with the folder it runs in as its root: a throw-away folder per test,
// with stand-ins for modprobe and udevadm that write down how they were called and with what environment.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct HelperRun {
    int status = -1;
    std::string out;
    std::string err;
};

class RightsHelper : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quillet-rights-helper-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        ASSERT_TRUE(std::filesystem::create_directories(root_ + "/bin"));
        ASSERT_TRUE(std::filesystem::create_directories(root_ + "/sbin"));
        stand_in("sbin/modprobe", 0);
        stand_in("bin/udevadm", 0);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // A program below the root that writes its name, arguments and environment to calls.log and ends with `status`.
    void stand_in(const std::string& relative, int status) {
        const std::string path = root_ + "/" + relative;
        std::ofstream(path) << "#!/bin/sh\n"
                            << "echo \"" << relative << " $*\" >>'" << root_ << "/calls.log'\n"
                            << "env | grep -v '^PWD=' | grep -v '^SHLVL=' | grep -v '^_=' | sed 's/^/  /' >>'" << root_
                            << "/calls.log'\n"
                            << "exit " << status << "\n";
        ASSERT_EQ(chmod(path.c_str(), 0755), 0);
    }

    // The helper run in the root folder with `arguments`, with a variable of the caller's that it must not pass on.
    HelperRun run(const std::string& arguments = "") {
        HelperRun result;
        const std::string command = "cd '" + root_ + "' && PKEXEC_UID=1000 LD_PRELOAD= CALLER_SECRET=1 '" +
                                    QUILLET_TEST_RIGHTS_HELPER "' " + arguments + " >'" + root_ + "/out' 2>'" + root_ +
                                    "/err'";
        const int status = std::system(command.c_str());
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = read_file(root_ + "/out");
        result.err = read_file(root_ + "/err");
        return result;
    }

    std::string rule() const { return read_file(root_ + "/etc/udev/rules.d/70-quillet.rules"); }
    std::string calls() const { return read_file(root_ + "/calls.log"); }

    std::string root_;
};

const char* const kExpectedCalls = "sbin/modprobe uinput\n"
                                   "  PATH=/usr/sbin:/usr/bin:/sbin:/bin\n"
                                   "bin/udevadm control --reload\n"
                                   "  PATH=/usr/sbin:/usr/bin:/sbin:/bin\n"
                                   "bin/udevadm trigger --settle --action=change --subsystem-match=input "
                                   "--subsystem-match=misc\n"
                                   "  PATH=/usr/sbin:/usr/bin:/sbin:/bin\n";

TEST_F(RightsHelper, PlacesTheRuleAndHasUdevApplyItWithNothingOfTheCallers) {
    const HelperRun first = run();
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_NE(rule().find("TAG+=\"uaccess\""), std::string::npos);
    EXPECT_EQ(calls(), kExpectedCalls);
    EXPECT_NE(first.out.find("70-quillet.rules written"), std::string::npos) << first.out;
    EXPECT_EQ(first.err, "");
}

TEST_F(RightsHelper, RunTwiceLeavesTheRuleAndAppliesItAgain) {
    ASSERT_EQ(run().status, 0);
    const std::string placed = rule();
    const HelperRun second = run();
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("is there already"), std::string::npos) << second.out;
    EXPECT_EQ(rule(), placed);
    EXPECT_EQ(calls(), std::string(kExpectedCalls) + kExpectedCalls);
}

TEST_F(RightsHelper, TakesNoArgumentsAndDoesNothingWhenGivenOne) {
    for (const char* arguments : {"--user=root", "/etc/passwd", "''"}) {
        const HelperRun given = run(arguments);
        EXPECT_EQ(given.status, 2) << arguments;
        EXPECT_NE(given.err.find("takes no arguments"), std::string::npos) << given.err;
    }
    EXPECT_EQ(rule(), "");
    EXPECT_EQ(calls(), "");
}

TEST_F(RightsHelper, AFileOfOtherRulesIsKeptAndNothingIsApplied) {
    ASSERT_TRUE(std::filesystem::create_directories(root_ + "/etc/udev/rules.d"));
    std::ofstream(root_ + "/etc/udev/rules.d/70-quillet.rules") << "# the administrator's own\n";
    const HelperRun refused = run();
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("70-quillet.rules is there with other rules: it is left as it is"), std::string::npos)
        << refused.err;
    EXPECT_EQ(rule(), "# the administrator's own\n");
    EXPECT_EQ(calls(), "");
}

TEST_F(RightsHelper, UdevThatFailsLeavesTheRuleAndSaysWhatFailed) {
    stand_in("bin/udevadm", 4);
    const HelperRun failed = run();
    EXPECT_EQ(failed.status, 3);
    EXPECT_NE(failed.err.find("udev did not apply it now (bin/udevadm control --reload ended with status 4)"),
              std::string::npos)
        << failed.err;
    EXPECT_NE(rule().find("TAG+=\"uaccess\""), std::string::npos);
}

TEST_F(RightsHelper, AMissingUdevadmIsNamed) {
    ASSERT_EQ(unlink((root_ + "/bin/udevadm").c_str()), 0);
    const HelperRun failed = run();
    EXPECT_EQ(failed.status, 3);
    EXPECT_NE(failed.err.find("cannot run bin/udevadm: No such file or directory"), std::string::npos) << failed.err;
}

} // namespace
