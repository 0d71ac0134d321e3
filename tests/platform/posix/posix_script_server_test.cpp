// The warm interpreter on POSIX with the real Python: a process a script starts ends with the run however it left
// (a session or process group of its own, a double fork), at the run's end, when the run is ended, when the
// interpreter is ended and when the program ends without a word; each run starts from a fresh state; a run the
// interpreter never began says so.

#include "platform/script/script_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace quillet::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Catches a wait that hangs; no measure of speed.
constexpr std::chrono::milliseconds kLimit = 20s;

// Scripts run in a warm interpreter start processes that slip out of their group, and the tests
// follow those by process id through /proc. The id travels in a file: the script finds its path in
// PID_FILE, which has to be set before the interpreter starts, and written_pid polls until the id
// is there. A test that goes through several escapes removes the file before each run, or it would
// read the id of the run before.
std::string read(const std::string& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether the process is there and neither gone nor a zombie.
bool still_runs(long pid) {
    // A command name may itself hold ") ", so the last one in the line counts, and the state
    // letter stands two characters after its start: in "12 (sleep) S 1" that is S. A process that
    // is gone has no such file, and reading the line fails.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    return std::getline(stat, line) && line.rfind(") ") != std::string::npos && line[line.rfind(") ") + 2] != 'Z';
}

// For processes whose end no handle reports: it asks every 20 ms, and a zombie counts as gone.
bool gone_within(long pid, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (still_runs(pid)) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// The process id a script wrote to the file, once it has; 0 when none came within the limit.
long written_pid(const std::string& file) {
    const auto deadline = Clock::now() + kLimit;
    // The newline is the writer's end mark. The file exists, empty, before the id is in it, so its
    // mere presence is not enough.
    while (read(file).empty() || read(file).back() != '\n') {
        if (Clock::now() > deadline) {
            return 0;
        }
        std::this_thread::sleep_for(10ms);
    }
    return std::atol(read(file).c_str());
}

// Ways a process started by a script leaves the script's process group. Each writes its own process id (and a
// newline) to the file PID_FILE names, then sleeps.
struct Escape {
    const char* name;
    const char* code;
};
// Two tests take entry 2, the double fork, by its index, so the order matters. In the double forks
// the middle process exits and is reaped, which leaves the marking one without its parent. The
// shell variants write $$ and then exec, which keeps the process id, so the id is that of the
// sleep.
const Escape kEscapes[] = {
    {"setsid", "if os.fork() == 0:\n    os.setsid()\n    mark()\n    time.sleep(100)\n    os._exit(0)\n"},
    {"setpgid", "if os.fork() == 0:\n    os.setpgid(0, 0)\n    mark()\n    time.sleep(100)\n    os._exit(0)\n"},
    {"double fork into a new session",
     "if os.fork() == 0:\n    os.setsid()\n    if os.fork() == 0:\n        mark()\n        time.sleep(100)\n"
     "    os._exit(0)\nos.wait()\n"},
    {"a daemon that ignores the polite signals",
     "if os.fork() == 0:\n    os.setsid()\n    for s in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):\n"
     "        signal.signal(s, signal.SIG_IGN)\n    if os.fork() == 0:\n        mark()\n        time.sleep(100)\n"
     "    os._exit(0)\nos.wait()\n"},
    {"subprocess in a new session",
     "import subprocess\nsubprocess.Popen(['sh', '-c', 'echo $$ > \"$PID_FILE\"; exec sleep 100'], "
     "start_new_session=True)\n"},
    {"the shell's setsid", "os.system('setsid sh -c \\'echo $$ > \"$PID_FILE\"; exec sleep 100\\' &')\n"},
};

// The escape's code is followed by what the script itself does next, so each snippet must end with
// a newline and leave the indentation at zero. mark() keeps no reference to its file, so Python
// closes and flushes it before the long sleep begins.
std::string escaping(const Escape& escape, const std::string& then) {
    return std::string("import os, signal, time\n"
                       "def mark():\n    open(os.environ['PID_FILE'], 'w').write('%d\\n' % os.getpid())\n") +
           escape.code + then;
}

class PosixScriptServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test programs running side by side apart; remove_all
        // clears what an earlier process with the same id may have left.
        folder_ = fs::temp_directory_path() / ("quillet-script-server-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        pid_file_ = (folder_ / "escaped.pid").string();
        ::setenv("PID_FILE", pid_file_.c_str(), 1);
        const PythonSearch search = runner_->python_candidates();
        ASSERT_FALSE(search.candidates.empty()) << "no python3.11 on PATH";
        python_ = search.candidates.front();
    }
    void TearDown() override {
        ::unsetenv("PID_FILE");
        fs::remove_all(folder_);
    }
    std::unique_ptr<Interpreter> interpreter() {
        std::unique_ptr<Interpreter> started = runner_->start_interpreter(python_);
        EXPECT_NE(started, nullptr);
        return started;
    }
    // nullopt means that no script was taken, which is also recorded as a failure, or that the run
    // outlasted kLimit. Either way a comparison with an exit status fails.
    std::optional<int> run(Interpreter& interpreter, const std::string& script) {
        const std::unique_ptr<ScriptProcess> process = interpreter.run(script);
        if (process == nullptr) {
            ADD_FAILURE() << "the interpreter took no script";
            return std::nullopt;
        }
        return process->wait_for(kLimit);
    }

    fs::path folder_;
    std::string pid_file_;
    ProcessCommand python_;
    // Made with the fixture, so SetUp can already ask it for Python, and destroyed only after the
    // interpreters local to a test body.
    std::unique_ptr<ScriptProcessRunner> runner_ = make_script_process_runner();
};

TEST_F(PosixScriptServerTest, WhatARunStartedEndsWhenTheScriptEnds) {
    const auto warm = interpreter();
    for (const Escape& escape : kEscapes) {
        fs::remove(pid_file_);
        // The script stays until the file exists; ending sooner, it could take the escaped process
        // with it before that process had written its id.
        EXPECT_EQ(run(*warm, escaping(escape, "while not os.path.exists(os.environ['PID_FILE']):\n"
                                              "    time.sleep(0.01)\n")),
                  0)
            << escape.name;
        const long escaped = written_pid(pid_file_);
        ASSERT_GT(escaped, 0) << escape.name;
        // Told only once everything of the run ended: nothing to wait for.
        EXPECT_FALSE(still_runs(escaped)) << escape.name << " outlived the script";
    }
}

TEST_F(PosixScriptServerTest, WhatARunStartedEndsWhenTheRunIsEnded) {
    const auto warm = interpreter();
    for (const Escape& escape : kEscapes) {
        fs::remove(pid_file_);
        // The script sleeps 100 s and kLimit is 20 s, so a status within the limit can only come
        // from ending the run.
        const std::unique_ptr<ScriptProcess> process = warm->run(escaping(escape, "time.sleep(100)\n"));
        ASSERT_NE(process, nullptr);
        const long escaped = written_pid(pid_file_);
        ASSERT_GT(escaped, 0) << escape.name;
        // A wait that times out shows that the run is still going, so the status below is the work
        // of end().
        EXPECT_EQ(process->wait_for(50ms), std::nullopt);
        process->end();
        // Death by a signal is told as a shell tells it: 128 plus the signal's number, here 128 +
        // 9 = 137.
        EXPECT_EQ(process->wait_for(kLimit), 128 + SIGKILL) << escape.name;
        EXPECT_FALSE(still_runs(escaped)) << escape.name << " outlived the end of its run";
    }
    // Ending a run keeps the interpreter: the next script runs.
    EXPECT_EQ(run(*warm, "x = 1\n"), 0);
}

TEST_F(PosixScriptServerTest, WhatARunStartedEndsWithTheInterpreter) {
    const Escape& escape = kEscapes[2];
    auto warm = interpreter();
    const std::unique_ptr<ScriptProcess> process = warm->run(escaping(escape, "time.sleep(100)\n"));
    ASSERT_NE(process, nullptr);
    const long escaped = written_pid(pid_file_);
    ASSERT_GT(escaped, 0);
    // The run's handle outlives its interpreter and must still deliver a status; which one is left
    // open. The check after it does not poll, so the escaped process has to be gone by the time
    // the wait returns.
    warm.reset();
    EXPECT_NE(process->wait_for(kLimit), std::nullopt);
    EXPECT_FALSE(still_runs(escaped));
}

TEST_F(PosixScriptServerTest, WhatARunStartedEndsWhenTheProgramEndsWithoutAStop) {
    const std::string server_file = (folder_ / "server.pid").string();
    // The child plays the program: it starts an interpreter of its own, so that its end, not the
    // test's, is what the interpreter has to notice.
    const pid_t program = ::fork();
    if (program == 0) {
        const auto warm = runner_->start_interpreter(python_);
        // The script also writes its parent's id to a second file, and the test follows that
        // process as the server.
        auto process = warm != nullptr ? warm->run(escaping(kEscapes[2], "open(os.environ['PID_FILE'] + '.server', "
                                                                         "'w').write('%d\\n' % os.getppid())\n"
                                                                         "time.sleep(100)\n"))
                                       : nullptr;
        // Leaving before the script has got this far would test an interpreter that had no run
        // yet.
        written_pid(pid_file_ + ".server");
        ::_exit(process != nullptr ? 0 : 1);
    }
    ASSERT_GT(program, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const long escaped = written_pid(pid_file_);
    const long server = written_pid(pid_file_ + ".server");
    ASSERT_GT(escaped, 0);
    ASSERT_GT(server, 0);
    // No handle is left to wait on here, so both ends are polled for.
    EXPECT_TRUE(gone_within(escaped, kLimit));
    EXPECT_TRUE(gone_within(server, kLimit));
}

TEST_F(PosixScriptServerTest, EachRunStartsFromAFreshState) {
    const auto warm = interpreter();
    // Leaves a mark in each place that could carry over: a global, a loaded module, and attributes
    // on sys and builtins.
    ASSERT_EQ(run(*warm, "import sys, json, builtins\nleft = 1\nsys.quillet_mark = 1\njson.quillet_mark = 1\n"
                         "builtins.quillet_mark = 1\n"),
              0);
    // Looks for those marks, then for traces of the server. The globals named builtins and sys are
    // this script's own imports. Descriptor 3 is the one listdir opens to read the folder, so only
    // the three standard ones were inherited. Blocking an empty set changes nothing and returns
    // the current mask, which must be empty.
    EXPECT_EQ(run(*warm, "import sys, builtins\n"
                         "assert 'json' not in sys.modules, 'a module of the last run'\n"
                         "assert not hasattr(sys, 'quillet_mark') and not hasattr(builtins, 'quillet_mark')\n"
                         "assert sorted(globals()) == ['__annotations__', '__builtins__', '__cached__', '__doc__',"
                         " '__file__', '__loader__', '__name__', '__package__', '__spec__', 'builtins', 'sys'], "
                         "sorted(globals())\n"
                         "assert __name__ == '__main__' and __file__ == '<stdin>' and sys.argv == ['-']\n"
                         "assert sys.flags.safe_path and sys.stdin.read() == ''\n"
                         "import os\nassert sorted(os.listdir('/proc/self/fd')) == ['0', '1', '2', '3'], "
                         "os.listdir('/proc/self/fd')\n"
                         "import signal\nassert signal.pthread_sigmask(signal.SIG_BLOCK, []) == set()\n"),
              0);
}

TEST_F(PosixScriptServerTest, AFolderOnThePythonPathDoesNotReplaceWhatTheServerUses) {
    const fs::path shadows = folder_ / "shadows";
    fs::create_directories(shadows);
    // Each of these modules raises as soon as it is imported, so a server that picked one up could
    // not serve the runs below.
    for (const char* module : {"os", "sys", "_signal", "signal", "select", "socket"}) {
        std::ofstream(shadows / (std::string(module) + ".py")) << "raise ImportError('shadowed')\n";
    }
    ::setenv("PYTHONPATH", shadows.c_str(), 1);
    const auto warm = interpreter();
    ::unsetenv("PYTHONPATH");
    // The folder still comes first on the script's own path: it is kept from the server, not from
    // the scripts.
    EXPECT_EQ(run(*warm, "import sys\nassert sys.path[0] == " + ("r'" + shadows.string() + "'") + "\n"), 0);
    EXPECT_EQ(run(*warm, "x = 1\n"), 0);
}

TEST_F(PosixScriptServerTest, ARunThatWasNeverBegunSaysSo) {
    // The shell takes neither -P nor our server: it ends at once, having run nothing.
    const auto not_python = runner_->start_interpreter(ProcessCommand{"/bin/sh", {}});
    // Starting succeeds even with a program that is no Python; the failure shows only in the run.
    ASSERT_NE(not_python, nullptr);
    ::testing::internal::CaptureStderr();
    const std::unique_ptr<ScriptProcess> process = not_python->run("x = 1\n");
    ASSERT_NE(process, nullptr);
    const std::optional<int> status = process->wait_for(kLimit);
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(status.has_value());
    EXPECT_FALSE(process->began());
    EXPECT_EQ(not_python->run("x = 1\n"), nullptr) << "an ended interpreter takes no more scripts";

    const auto warm = interpreter();
    // A status other than 0 does not tell a script that failed from one that never ran: this one
    // ends with 4 and did begin, and began() makes the difference.
    const std::unique_ptr<ScriptProcess> ran = warm->run("raise SystemExit(4)\n");
    ASSERT_NE(ran, nullptr);
    EXPECT_EQ(ran->wait_for(kLimit), 4);
    EXPECT_TRUE(ran->began());
}

TEST_F(PosixScriptServerTest, EndingARunBeforeItBeganEndsTheInterpreterAndTheRun) {
    const auto warm = interpreter();
    const std::unique_ptr<ScriptProcess> process = warm->run("import time\ntime.sleep(100)\n");
    ASSERT_NE(process, nullptr);
    // Nothing waits between run and end, so the run is ended before it is known to have begun. The
    // end of a begun run keeps the interpreter; this one takes the interpreter along, and the next
    // run gets null.
    process->end();
    const std::optional<int> status = process->wait_for(kLimit);
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(*status, 0);
    EXPECT_EQ(warm->run("x = 1\n"), nullptr);
}

} // namespace
} // namespace quillet::platform
