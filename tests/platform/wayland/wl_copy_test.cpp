// The Wayland clipboard through wl-copy: a stand-in wl-copy on PATH shows what it is given; the real one, where
// no compositor runs, shows a failure reported as one.

#include "platform/wayland/wl_copy.h"
#include "tests/read_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet::platform::wayland {
namespace {

using quillet::test::read_file;

// PATH belongs to the whole process, so each test saves it first and gets it back at the end,
// together with a folder of its own.
class WlCopy : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array.
        char pattern[] = "/tmp/quillet_wl_copy_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        saved_path_ = std::getenv("PATH");
    }
    void TearDown() override {
        // PATH comes back before the clean-up, since the shell finds rm through it and a test may
        // have left it naming the test folder alone.
        setenv("PATH", saved_path_.c_str(), 1);
        ASSERT_EQ(std::system(("rm -rf '" + folder_ + "'").c_str()), 0);
    }
    // A wl-copy that keeps its input, arguments and session, and ends with `status`.
    void stand_in(int status) {
        const std::string script = folder_ + "/wl-copy";
        // The temporary stream closes at the end of this statement, so the script is complete
        // before anything runs it. Field 6 of the stat file is the session id.
        std::ofstream(script) << "#!/bin/sh\n"
                              << "cat > '" << folder_ << "/input'\n"
                              << "printf '%s\\n' \"$@\" > '" << folder_ << "/arguments'\n"
                              << "cut -d' ' -f6 /proc/$$/stat > '" << folder_ << "/session'\n"
                              << "exit " << status << "\n";
        chmod(script.c_str(), 0755);
        setenv("PATH", (folder_ + ":" + saved_path_).c_str(), 1);
    }

    std::string folder_;
    std::string saved_path_;
};

TEST_F(WlCopy, HandsTheTextOverAsUtf8) {
    stand_in(0);
    EXPECT_TRUE(copy_with_wl_copy(u"caf\u00e9 \u043f\u0440\u0438\u0432\u0435\u0442 \U0001F600"));
    EXPECT_EQ(read_file(folder_ + "/input"),
              "caf\xc3\xa9 \xd0\xbf\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xf0\x9f\x98\x80");
    // The script prints one argument to a line, so two lines mean two arguments.
    EXPECT_EQ(read_file(folder_ + "/arguments"), "--type\ntext/plain;charset=utf-8\n");
    EXPECT_NE(std::stol(read_file(folder_ + "/session")), static_cast<long>(getsid(0)))
        << "the copy left to serve the selection is no part of our session";
}

TEST_F(WlCopy, AFailureIsReportedSoNothingIsPasted) {
    stand_in(1);
    EXPECT_FALSE(copy_with_wl_copy(u"text"));
}

TEST_F(WlCopy, AMissingWlCopyIsAFailure) {
    setenv("PATH", folder_.c_str(), 1);
    EXPECT_FALSE(copy_with_wl_copy(u"text"));
}

TEST_F(WlCopy, TheRealOneFailsWithoutACompositor) {
    const char* saved = std::getenv("WAYLAND_DISPLAY");
    // The value is copied because setenv may invalidate the pointer getenv gave. Whether it was
    // set at all is kept in `saved`, so an unset variable is unset again and not left empty.
    const std::string previous = saved ? saved : "";
    setenv("WAYLAND_DISPLAY", (folder_ + "/no-compositor").c_str(), 1);
    EXPECT_FALSE(copy_with_wl_copy(u"text"));
    if (saved) {
        setenv("WAYLAND_DISPLAY", previous.c_str(), 1);
    } else {
        unsetenv("WAYLAND_DISPLAY");
    }
}

} // namespace
} // namespace quillet::platform::wayland
