// Opening a path on Linux: which program opens it, and how that program is started, left to run and reaped.

#include "platform/posix/shell_launch.h"
#include "tests/read_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quillet::platform::posix {
namespace {

using quillet::test::read_file;

// Small shell scripts are written to a temporary folder and started through spawn_detached, which
// answers only whether the start succeeded. What a program did is therefore read from files it
// leaves, which the tests poll for. The longer reports are written under a .part name and then
// renamed, so a report that exists is complete. open_command is checked on its own, and the words
// it gives are what spawn_detached takes.
class ShellLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be an array of its own and
        // not a pointer to a literal.
        char pattern[] = "/tmp/quillet_shell_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { ASSERT_EQ(std::system(("rm -rf '" + folder_ + "'").c_str()), 0); }
    std::string write_file(const std::string& name, const std::string& text, mode_t mode) {
        const std::string path = folder_ + "/" + name;
        // The unnamed stream closes at the end of this statement. That must come before any start:
        // Linux refuses to execute a file still open for writing.
        std::ofstream(path) << text;
        // Set apart from the creation, because chmod is not narrowed by the umask.
        chmod(path.c_str(), mode);
        return path;
    }
    static bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }
    // Asks up to 300 times, 10 ms apart, so about 3 s, and the last answer counts. It takes a
    // plain function pointer, so a lambda passed here cannot capture.
    static bool eventually(bool (*done)(const std::string&), const std::string& argument) {
        for (int i = 0; i < 300 && !done(argument); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done(argument);
    }
    std::string folder_;
};

// The processes whose parent is this one, zombies included.
int children_of_this_process() {
    int children = 0;
    DIR* proc = opendir("/proc");
    if (!proc) {
        // Never equal to the 0 the test expects, so an unreadable /proc fails it.
        return -1;
    }
    while (const dirent* entry = readdir(proc)) {
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        // Entries that are no process drop out here, as does one that ended since it was listed.
        // The entry "." leads to /proc/stat, whose first line has no parenthesis.
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
            continue;
        }
        // After the command name in parentheses: the state, then the parent's id.
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;
        children += parent == getpid() ? 1 : 0;
    }
    closedir(proc);
    return children;
}

TEST_F(ShellLaunch, ChoosesTheProgramByWhatThePathIs) {
    const std::string program = write_file("tool", "#!/bin/sh\n", 0755);
    const std::string document = write_file("notes.txt", "text", 0644);
    // An executable file is its own command. The folder has its execute bit set too and still goes
    // to xdg-open, so that bit alone does not decide.
    EXPECT_EQ(open_command(Opening::file, program), std::vector<std::string>{program});
    EXPECT_EQ(open_command(Opening::file, document), (std::vector<std::string>{"xdg-open", document}));
    EXPECT_EQ(open_command(Opening::file, folder_), (std::vector<std::string>{"xdg-open", folder_})) << "a folder";
    EXPECT_EQ(open_command(Opening::folder, folder_), (std::vector<std::string>{"xdg-open", folder_}));
    EXPECT_EQ(open_command(Opening::folder, program), (std::vector<std::string>{"xdg-open", program}));
    EXPECT_TRUE(open_command(Opening::file, "").empty());
}

TEST_F(ShellLaunch, TheWholePathIsTheProgramNeverACommandLine) {
    const std::string marker = folder_ + "/ran";
    // A shell given this path would split it at the semicolon and run "touch injected", which is
    // why that file is looked for both in the folder and in the working directory.
    const std::string program =
        write_file("my tool; touch injected", "#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n", 0755);
    ASSERT_TRUE(spawn_detached(open_command(Opening::file, program)));
    EXPECT_TRUE(eventually(exists, marker));
    EXPECT_FALSE(exists(folder_ + "/injected"));
    EXPECT_FALSE(exists("injected"));
}

TEST_F(ShellLaunch, AProgramThatCannotStartIsReported) {
    const std::string marker = folder_ + "/ran";
    // The last file has no "#!" line, so the kernel will not execute it; calls such as execvp then
    // fall back to a shell.
    struct Case {
        const char* what;
        std::string path;
    } cases[] = {
        {"a missing file", folder_ + "/missing"},
        {"a folder", folder_},
        {"a file without execute permission", write_file("plain", "#!/bin/sh\ntouch \"$0.ran\"\n", 0644)},
        // Handing it to a shell would run its lines.
        {"an executable file that is no program", write_file("no program", "touch '" + marker + "'\n", 0755)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(spawn_detached({c.path}));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot start " + c.path), std::string::npos);
    }
    EXPECT_FALSE(spawn_detached({}));
    // The checks below prove something absent, so a script started by mistake gets time to leave
    // its file.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(exists(marker));
    EXPECT_FALSE(exists(folder_ + "/plain.ran"));
}

TEST_F(ShellLaunch, AProgramThatEndedLeavesNoZombie) {
    const std::string quick = write_file("quick", "#!/bin/sh\nexit 3\n", 0755);
    // The final count means something only from a start of 0: a child left by an earlier test in
    // this process would spoil it.
    ASSERT_EQ(children_of_this_process(), 0);
    for (int i = 0; i < 3; ++i) {
        // The script ends with 3 and the start still counts as a success: the result tells of the
        // start, not of how the program ended.
        ASSERT_TRUE(spawn_detached({quick}));
    }
    EXPECT_TRUE(eventually([](const std::string&) { return children_of_this_process() == 0; }, ""));
}

TEST_F(ShellLaunch, AProgramStartsInASessionOfItsOwnWithNothingBlockedOrIgnored) {
    // Read with the shell's own commands only: while it starts another program, the shell blocks every signal.
    const std::string program = write_file("reporter", R"(#!/bin/sh
read -r stat </proc/$$/stat
set -- $stat
report=$6
while read -r key value; do
    case $key in SigBlk:|SigIgn:) report="$report $value" ;; esac
done </proc/$$/status
echo "$report" >"$0.part"
mv "$0.part" "$0.report"
)",
                                           0755);
    const std::string report = program + ".report";
    // As a host program may leave them for its threads: a signal blocked, another ignored.
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &blocked, &before);
    const auto earlier_pipe = signal(SIGPIPE, SIG_IGN);
    const bool started = spawn_detached({program});
    // Mask and handler are put back before the first ASSERT, which may leave the test and would
    // otherwise pass them on to later ones.
    signal(SIGPIPE, earlier_pipe);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);

    ASSERT_TRUE(started);
    ASSERT_TRUE(eventually(exists, report));
    std::istringstream lines(read_file(report));
    pid_t session = 0;
    std::string blocked_mask;
    std::string ignored_mask;
    // In the order the script writes them: field 6 of its stat line, the session, then SigBlk and
    // SigIgn as /proc lists them, both in hexadecimal. The script splits that line at spaces, so
    // its file name must hold none, or field 6 would shift.
    lines >> session >> blocked_mask >> ignored_mask;
    EXPECT_NE(session, getsid(0));
    EXPECT_EQ(std::stoull(blocked_mask, nullptr, 16), 0u);
    // Signals 1 to 31; the C library leaves its own two after them ignored in every program it spawns.
    EXPECT_EQ(std::stoull(ignored_mask, nullptr, 16) & 0x7FFFFFFFu, 0u) << ignored_mask;
}

TEST_F(ShellLaunch, AProgramGetsNoDescriptorOfOursBeyondTheStandardOnes) {
    // As a library of the host may leave one: opened without close-on-exec.
    const int ours = open("/dev/null", O_RDONLY);
    ASSERT_GE(ours, 0);
    const std::string program = write_file("reporter", R"(#!/bin/sh
if [ -e /proc/$$/fd/$1 ]; then echo inherited; else echo closed; fi >"$0.part"
mv "$0.part" "$0.report"
)",
                                           0755);
    // The number goes along as an argument, and the script looks for it among its own descriptors.
    const bool started = spawn_detached({program, std::to_string(ours)});
    close(ours);
    ASSERT_TRUE(started);
    ASSERT_TRUE(eventually(exists, program + ".report"));
    EXPECT_EQ(read_file(program + ".report"), "closed\n");
}

} // namespace
} // namespace quillet::platform::posix
