// Script processes on POSIX, with the shell standing in for the interpreter: exit statuses, the group ended as a
// whole, the bound on the output, what the script inherits, and where Python is looked for.

#include "platform/script/output_cap.h"
#include "platform/script/script_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace quillet::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Catches a wait that hangs; no measure of speed.
constexpr std::chrono::milliseconds kLimit = 20s;

// With -s the shell takes its commands from standard input, so these tests depend on the script
// text arriving there.
const ProcessCommand kShell{"/bin/sh", {"-s"}};

class PosixScriptProcessTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side apart, and clearing the folder
    // first removes what an aborted run with the same id left.
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("quillet-posix-script-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // An empty result means either that the shell did not start, which is also recorded as a
    // failure, or that it was still running at the limit. The process object dies on return, so
    // nothing of the script can be used afterwards.
    std::optional<int> run(const std::string& script, std::chrono::milliseconds limit = kLimit) {
        const std::unique_ptr<ScriptProcess> process = runner_->start(kShell, script);
        if (process == nullptr) {
            ADD_FAILURE() << "the shell did not start";
            return std::nullopt;
        }
        return process->wait_for(limit);
    }
    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    // A file that does not exist yet reads as empty, which lets the tests poll for a pid file.
    static std::string read(const std::string& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // True once the process is gone or a zombie.
    static bool gone_within(long pid, std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string line;
            // The state letter follows the command name, which stands in parentheses and may
            // itself contain some, hence the search for the last ") ". In "42 (sh) Z 1" the letter
            // two places on is Z, a zombie.
            if (!std::getline(stat, line) || line.rfind(") ") == std::string::npos ||
                line[line.rfind(") ") + 2] == 'Z') {
                return true;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    fs::path folder_;
    std::unique_ptr<ScriptProcessRunner> runner_ = make_script_process_runner();
};

// A script ended by a signal gives 128 plus its number, as shells report it: 137 for signal 9 and
// 143 for SIGTERM. $$ is the shell's own pid, so the script kills itself.
TEST_F(PosixScriptProcessTest, GivesTheExitStatusAndOneAboveTheSignalsNumberForASignal) {
    struct Case {
        const char* script;
        int status;
    };
    const Case cases[] = {{"", 0}, {"exit 0", 0}, {"exit 3", 3}, {"kill -9 $$", 128 + 9}, {"kill -TERM $$", 128 + 15}};
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.script), c.status) << c.script;
    }
}

// Blocked and ignored signals survive exec, so the child has to reset both. If it did not, the
// shell would outlive its own signal and go on to sleep 30 seconds, past kLimit, and run would
// return nothing instead of a status.
TEST_F(PosixScriptProcessTest, ScriptStartsWithDefaultSignalsWhateverTheHostBlocksOrIgnores) {
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &blocked, &before);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    sigaction(SIGINT, &ignore, &previous);
    const std::optional<int> terminated = run("kill -TERM $$\nsleep 30\n");
    const std::optional<int> interrupted = run("kill -INT $$\nsleep 30\n");
    // The test process's own handler and mask are put back before the results are judged, so later
    // tests do not inherit them.
    sigaction(SIGINT, &previous, nullptr);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    EXPECT_EQ(terminated, 128 + SIGTERM);
    EXPECT_EQ(interrupted, 128 + SIGINT);
}

// The background sleep is a child of the shell and not of the test, so its end shows that the
// whole group was reached. A wait that times out must leave the process running and fit to be
// waited for again.
TEST_F(PosixScriptProcessTest, StillRunningAtTheLimitGivesNothingAndEndEndsTheWholeGroup) {
    const std::string pid_file = path("sleep.pid");
    const std::unique_ptr<ScriptProcess> process =
        runner_->start(kShell, "sleep 100 &\necho $! >" + pid_file + "\nwait\n");
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(process->wait_for(100ms), std::nullopt);
    const auto deadline = Clock::now() + kLimit;
    // The shell writes the pid in its own time, so the file is polled until it has content.
    while (read(pid_file).empty() && Clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    const long sleeper = std::atol(read(pid_file).c_str());
    // An empty or unreadable file turns into 0, which is no process to watch.
    ASSERT_GT(sleeper, 0);

    // end() is called from a second thread while this one is already blocked in wait_for, so the
    // two must work at the same time.
    std::thread stopper([&] {
        std::this_thread::sleep_for(100ms);
        process->end();
    });
    const auto start = Clock::now();
    // The limit of 600 seconds lies far beyond kLimit, so a prompt return can only come from
    // end(), and the status is that of SIGKILL, 137.
    EXPECT_EQ(process->wait_for(600s), 128 + SIGKILL);
    EXPECT_LT(Clock::now() - start, kLimit);
    stopper.join();
    EXPECT_TRUE(gone_within(sleeper, kLimit));
}

// Here the shell exits by itself with 0 and leaves a sleep behind, which must not outlive it. The
// sleep's output is redirected so that it does not keep the script's output open.
TEST_F(PosixScriptProcessTest, WhatTheScriptLeftRunningEndsWithIt) {
    const std::string pid_file = path("left.pid");
    EXPECT_EQ(run("sleep 100 >/dev/null 2>&1 &\necho $! >" + pid_file + "\nexit 0\n"), 0);
    const long left = std::atol(read(pid_file).c_str());
    ASSERT_GT(left, 0);
    EXPECT_TRUE(gone_within(left, kLimit));
}

TEST_F(PosixScriptProcessTest, DestroyingARunningProcessEndsAndReapsIt) {
    const std::string pid_file = path("self.pid");
    auto process = runner_->start(kShell, "echo $$ >" + pid_file + "\nsleep 100\n");
    ASSERT_NE(process, nullptr);
    const auto deadline = Clock::now() + kLimit;
    while (read(pid_file).empty() && Clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    const pid_t shell = static_cast<pid_t>(std::atol(read(pid_file).c_str()));
    ASSERT_GT(shell, 0);
    process.reset();
    // Signal 0 sends nothing and just checks that the pid exists. It still succeeds for a zombie,
    // so a failure shows that the shell was reaped as well as killed.
    EXPECT_NE(::kill(shell, 0), 0) << "the shell was not reaped";
}

// Both of the script's streams end up on the host's standard error, in order. Past the cap the
// rest is counted instead of printed: with a cap of N bytes, 3000000 written bytes give N of them
// and then one line naming 3000000 - N as dropped.
TEST_F(PosixScriptProcessTest, OutputGoesToStandardErrorUpToTheCap) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run("echo to standard output\necho to standard error >&2\n"), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "to standard output\nto standard error\n");

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run("head -c 3000000 /dev/zero | tr '\\0' x\n"), 0);
    const std::string flood = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(flood, std::string(OutputCap::kDefaultBytes, 'x') + "quillet: script output cut after " +
                         std::to_string(OutputCap::kDefaultBytes) + " bytes, " +
                         std::to_string(3000000 - OutputCap::kDefaultBytes) + " more dropped\n");
}

TEST_F(PosixScriptProcessTest, TheScriptInheritsOnlyItsStandardStreamsAndLeavesNoFile) {
    ::setenv("TMPDIR", folder_.c_str(), 1);
    // Opened without O_CLOEXEC, so a plain fork and exec would hand it on to the script.
    const int leaked = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(leaked, 0);
    // The status tells the cases apart: 1 when the descriptor is open in the shell, 2 when TMPDIR
    // holds a file while the script runs. The folder is checked again after the end.
    const std::string check = "[ -e /proc/$$/fd/" + std::to_string(leaked) + " ] && exit 1\n" + "[ -z \"$(ls -A " +
                              folder_.string() + ")\" ] || exit 2\nexit 0\n";
    EXPECT_EQ(run(check), 0);
    ::close(leaked);
    ::unsetenv("TMPDIR");
    EXPECT_TRUE(fs::is_empty(folder_));
}

// A start that fails is reported by start itself as a null process, not as an exit status of one.
// This holds for a missing file given by path and for a name that has to be searched for.
TEST_F(PosixScriptProcessTest, AProgramThatCannotStartGivesNoProcess) {
    EXPECT_EQ(runner_->start(ProcessCommand{path("missing"), {}}, ""), nullptr);
    EXPECT_EQ(runner_->start(ProcessCommand{"quillet-no-such-program-on-the-path", {}}, ""), nullptr);
}

// The version goes before the folder: python3.11 in the second folder is listed ahead of python3
// in the first. Only executable files count, and the empty entry between the two colons adds no
// candidate.
TEST_F(PosixScriptProcessTest, PythonIsLookedForOnThePathAsPython311ThenPython3) {
    const char* saved = std::getenv("PATH");
    const std::string saved_path = saved != nullptr ? saved : "";
    const fs::path first = folder_ / "first";
    const fs::path second = folder_ / "second";
    fs::create_directories(first);
    fs::create_directories(second);
    const auto make = [](const fs::path& file, bool executable) {
        std::ofstream(file) << "#!/bin/sh\n";
        fs::permissions(file, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
    };
    make(first / "python3", true);
    // Two decoys: a python3.11 without the execute permission here, and below it a folder named
    // python3. Neither may turn up among the candidates.
    make(first / "python3.11", false);
    make(second / "python3.11", true);
    fs::create_directories(second / "python3");

    struct Case {
        std::string path;
        std::vector<ProcessCommand> candidates;
    };
    const Case cases[] = {
        {first.string() + "::" + second.string(),
         {{(second / "python3.11").string(), {}}, {(first / "python3").string(), {}}}},
        {second.string(), {{(second / "python3.11").string(), {}}}},
        {(folder_ / "empty").string(), {}},
    };
    for (const Case& c : cases) {
        ::setenv("PATH", c.path.c_str(), 1);
        const PythonSearch search = runner_->python_candidates();
        EXPECT_EQ(search.candidates, c.candidates) << c.path;
        // The text for the places searched stays the same even when no candidate is found.
        EXPECT_EQ(search.places, "python3.11 and python3 on PATH");
    }
    ::setenv("PATH", saved_path.c_str(), 1);
}

} // namespace
} // namespace quillet::platform
