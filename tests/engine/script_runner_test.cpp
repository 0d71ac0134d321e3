// Scripts in a Python process of their own, against the real interpreter: what each kind of script gives, each
// within a time limit, what is left of it afterwards, and a stop from another thread.

#include "engine/core/script_runner.h"
#include "engine/script/process_script_runner.h"
#include "platform/script/output_cap.h"
#include "tests/engine/script_test_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace quillet::engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Short, so the cases that run into it are quick; long against a Python start on a loaded machine (seconds, when
// the interpreter on PATH is a wrapper script and every core is busy).
constexpr std::chrono::milliseconds kBound = 5s;
// Time limits: they catch a run that hangs, they do not measure speed.
constexpr std::chrono::milliseconds kQuick = 10s;
// For scripts that run into the bound: 5 seconds for the bound plus 10 for starting and cleaning
// up, so such a run must return within 15 seconds.
constexpr std::chrono::milliseconds kAtBound = kBound + 10s;

class ScriptRunnerTest : public ::testing::Test {
protected:
    std::string file(const std::string& name) const { return folder_.file(name); }
    static std::string read(const std::string& file) { return test::ScriptTestFolder::read(file); }

    // Built with the same bound that kAtBound is worked out from; the two must change together.
    test::ScriptTestFolder folder_{kBound};
};

// One script with its expected result. The name becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct ScriptCase {
    std::string name;
    std::string script;
    int result;
    // How long the run may take: kQuick when the script ends by itself, kAtBound when only the
    // time bound ends it.
    std::chrono::milliseconds limit;
};

class ScriptResult : public ScriptRunnerTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ScriptResult, IsZeroOnlyWhenTheInterpreterExitedWithZeroWithinTheBound) {
    const auto runner = make_script_runner();
    runner->warm_up();
    const auto start = Clock::now();
    EXPECT_EQ(runner->run(GetParam().script.c_str()), GetParam().result);
    EXPECT_LT(Clock::now() - start, GetParam().limit);
}

// Only exit code 0 gives 0, so sys.exit with 3 or a message, an uncaught exception and a kill all
// give -1. A normal thread left running keeps Python from exiting, so that case hits the bound,
// while a daemon thread does not. Code run by atexit or __del__ comes after the script's last line
// and is still under the bound. input() fails because there is nothing to read. The Cyrillic text
// has 6 + 2 + 3 = 11 characters, which would not hold if its UTF-8 bytes were read one by one.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptResult,
    ::testing::Values(
        ScriptCase{"Empty", "", 0, kQuick},
        ScriptCase{"EndsNormally", "x = 2\ny = x * 21\nassert y == 42\n", 0, kQuick},
        ScriptCase{"SysExitZero", "import sys\nsys.exit(0)\n", 0, kQuick},
        ScriptCase{"SysExitBare", "import sys\nsys.exit()\n", 0, kQuick},
        ScriptCase{"ExitEndsTheScriptThere", "import sys\nsys.exit(0)\n1 / 0\n", 0, kQuick},
        ScriptCase{"SysExitThree", "import sys\nsys.exit(3)\n", -1, kQuick},
        ScriptCase{"SysExitMessage", "import sys\nsys.exit('gave up')\n", -1, kQuick},
        ScriptCase{"Raises", "1 / 0\n", -1, kQuick},
        ScriptCase{"HandledExceptionIsNoError", "try:\n    1 / 0\nexcept ZeroDivisionError:\n    pass\n", 0, kQuick},
        ScriptCase{"MissingImport", "import quillet_module_that_is_not_installed\n", -1, kQuick},
        ScriptCase{"SyntaxError", "def broken(:\n", -1, kQuick},
        ScriptCase{"CyrillicText", "s = 'Привет, мир'\nassert len(s) == 11\nassert ord(s[0]) == 0x41F\n", 0, kQuick},
        ScriptCase{"ReadsNoInput", "input()\n", -1, kQuick},
        ScriptCase{"EndlessLoop", "while True:\n    pass\n", -1, kAtBound},
        ScriptCase{"LoopThatSwallowsInterrupts",
                   "while True:\n    try:\n        while True:\n            pass\n    except BaseException:\n"
                   "        pass\n",
                   -1, kAtBound},
        ScriptCase{"WaitsOnAnEvent", "import threading\nthreading.Event().wait()\n", -1, kAtBound},
        ScriptCase{"SelectsOnNothing", "import select\nselect.select([], [], [])\n", -1, kAtBound},
        ScriptCase{"RunsALongSubprocess", "import subprocess\nsubprocess.run(['sleep', '100'])\n", -1, kAtBound},
        ScriptCase{"OsSystem", "import os\nos.system('sleep 100')\n", -1, kAtBound},
        ScriptCase{"SignalPause", "import signal\nsignal.pause()\n", -1, kAtBound},
        ScriptCase{"ReadsAPipe", "import os\nr, w = os.pipe()\nos.read(r, 1)\n", -1, kAtBound},
        ScriptCase{"LongSleep", "import time\ntime.sleep(100)\n", -1, kAtBound},
        ScriptCase{"LeavesAThreadRunning",
                   "import threading, time\nthreading.Thread(target=time.sleep, args=(100,)).start()\n", -1, kAtBound},
        ScriptCase{"LeavesADaemonThreadSpinning",
                   "import threading\ndef spin():\n    while True:\n        pass\n"
                   "threading.Thread(target=spin, daemon=True).start()\n",
                   0, kQuick},
        ScriptCase{"AtexitLoops", "import atexit\ndef spin():\n    while True:\n        pass\natexit.register(spin)\n",
                   -1, kAtBound},
        ScriptCase{"DelLoops",
                   "class Stuck:\n    def __del__(self):\n        while True:\n            pass\nkept = Stuck()\n", -1,
                   kAtBound},
        ScriptCase{"OsExitThree", "import os\nos._exit(3)\n", -1, kQuick},
        ScriptCase{"OsExitZero", "import os\nos._exit(0)\n", 0, kQuick},
        ScriptCase{"KillsItself", "import os\nos.kill(os.getpid(), 9)\n", -1, kQuick},
        ScriptCase{"ImportsExtensionModules",
                   "import bz2, ctypes, curses, decimal, lzma, sqlite3, ssl\n"
                   "assert sqlite3.connect(':memory:').execute('select 40 + 2').fetchone() == (42,)\n"
                   "assert ctypes.CDLL(None).getpid() > 0\n",
                   0, kQuick}),
    [](const auto& info) { return info.param.name; });

// Whether the process runs the program named, not gone, not a zombie and not a new process that got its id.
bool still_runs(long pid, const std::string& program) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    // No line means the process is gone. The program name stands in parentheses and may itself
    // contain ") ", so the last one is taken; in "12 (sleep) S 1" the state S is two characters
    // after that bracket.
    if (!std::getline(stat, line) || line.rfind(") ") == std::string::npos) {
        return false;
    }
    const char state = line[line.rfind(") ") + 2];
    // A process id can be used again, so the command line has to contain the expected program too.
    // Its arguments are separated by null bytes, which a std::string keeps, so the search covers
    // all of them.
    std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline");
    const std::string command{std::istreambuf_iterator<char>(cmdline), std::istreambuf_iterator<char>()};
    return state != 'Z' && command.find(program) != std::string::npos;
}

// Polls, because a killed process may take a moment to disappear. The process is looked at before
// the clock, so one already gone counts as ended even with a limit of zero.
bool ends_within(long pid, const std::string& program, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (still_runs(pid, program)) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

TEST_F(ScriptRunnerTest, EverythingTheScriptStartedEndsWithIt) {
    struct Case {
        const char* name;
        std::string body;
        int result;
        const char* program;
    };
    const std::string pid_file = file("started.pid");
    const std::string write_pid = "open(r'" + pid_file + "', 'w').write(str(pid))\n";
    const Case cases[] = {
        {"a forked child that sleeps",
         "import os, time\npid = os.fork()\nif pid == 0:\n    time.sleep(100)\n    os._exit(0)\n" + write_pid, 0,
         "python"},
        {"a subprocess the script waits for",
         "import subprocess\np = subprocess.Popen(['sleep', '100'])\npid = p.pid\n" + write_pid + "p.wait()\n", -1,
         "sleep"},
        {"a subprocess in the background",
         "import subprocess\np = subprocess.Popen(['sleep', '100'])\npid = p.pid\n" + write_pid, 0, "sleep"},
        {"a subprocess in a session of its own",
         "import subprocess\np = subprocess.Popen(['sleep', '100'], start_new_session=True)\npid = p.pid\n" + write_pid,
         0, "sleep"},
        {"a child in a process group of its own",
         "import os, time\npid = os.fork()\nif pid == 0:\n    os.setpgid(0, 0)\n    time.sleep(100)\n    "
         "os._exit(0)\n" +
             write_pid,
         0, "python"},
        {"a daemon: a double fork into a new session",
         "import os, time\nr, w = os.pipe()\nif os.fork() == 0:\n    os.setsid()\n    if os.fork() == 0:\n"
         "        os.write(w, b'%d' % os.getpid())\n        time.sleep(100)\n    os._exit(0)\n"
         "pid = int(os.read(r, 20))\n" +
             write_pid,
         0, "python"},
    };
    for (const bool warm : {false, true}) {
        const auto runner = make_script_runner();
        if (warm) {
            runner->warm_up();
        }
        for (const Case& c : cases) {
            std::remove(pid_file.c_str());
            EXPECT_EQ(runner->run(c.body.c_str()), c.result) << c.name;
            const long pid = std::atol(read(pid_file).c_str());
            ASSERT_GT(pid, 0) << c.name;
            EXPECT_TRUE(ends_within(pid, c.program, kQuick))
                << c.name << (warm ? " (warm)" : " (cold)") << " is still running";
        }
    }
}

// First an ordinary traceback must come through, with the function name and the error text. Then a
// script writes far more than the cap, and only the part up to the cap may pass, followed by a
// short notice.
TEST_F(ScriptRunnerTest, OutputPassesOnToStandardErrorUpToItsCap) {
    const auto runner = make_script_runner();
    ::testing::internal::CaptureStderr();
    runner->run("def inner():\n    return 1 / 0\ninner()\n");
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("Traceback (most recent call last):"), std::string::npos) << error;
    EXPECT_NE(error.find("in inner"), std::string::npos) << error;
    EXPECT_NE(error.find("ZeroDivisionError: division by zero"), std::string::npos) << error;

    ::testing::internal::CaptureStderr();
    const auto start = Clock::now();
    const int result = runner->run("import sys\nsys.stdout.write('x' * 10_000_000)\nsys.stderr.write('y' * 100)\n");
    const auto took = Clock::now() - start;
    const std::string flood = ::testing::internal::GetCapturedStderr();
    // Output past the cap must still be taken from the script. If it were left in a full pipe, the
    // write would block until the time bound and the result would be -1.
    EXPECT_EQ(result, 0);
    EXPECT_LT(took, kQuick);
    // The first character that is not an x stands exactly at the cap, so neither less nor more of
    // the flood was passed on, and none of the y characters came before that point.
    EXPECT_EQ(flood.find_first_not_of('x'), platform::OutputCap::kDefaultBytes) << flood.substr(0, 100);
    EXPECT_NE(flood.find("more dropped"), std::string::npos);
    // Leaves 200 bytes for the notice about what was dropped.
    EXPECT_LT(flood.size(), platform::OutputCap::kDefaultBytes + 200);
}

TEST_F(ScriptRunnerTest, TheScriptFileIsGoneBeforeTheScriptRuns) {
    ::setenv("TMPDIR", folder_.path().c_str(), 1);
    const auto runner = make_script_runner();
    // TMPDIR now names the test's own folder, so a script file still present there would show up
    // in the listing and fail the assert. The first assert checks that the script's text does not
    // reach it as standard input either.
    const int result = runner->run("import os, sys\nassert sys.stdin.read() == ''\n"
                                   "assert os.listdir(os.environ['TMPDIR']) == []\n");
    ::unsetenv("TMPDIR");
    EXPECT_EQ(result, 0);
    // Looks again from outside, for anything left in the folder once the run is over.
    EXPECT_TRUE(fs::is_empty(folder_.path()));
}

TEST_F(ScriptRunnerTest, NothingSurvivesIntoTheNextRun) {
    const auto runner = make_script_runner();
    runner->warm_up();
    ASSERT_EQ(runner->run("left_behind = 1\nimport sys\nsys.quillet_mark = 1\n"), 0);
    EXPECT_EQ(runner->run("left_behind\n"), -1);
    EXPECT_EQ(runner->run("import sys\nsys.quillet_mark\n"), -1);
}

TEST_F(ScriptRunnerTest, InterruptFromAnotherThreadEndsTheScriptAndWhatItStarted) {
    const std::string pid_file = file("child.pid");
    const std::string script = "import subprocess\np = subprocess.Popen(['sleep', '100'], start_new_session=True)\n"
                               "open(r'" +
                               pid_file + "', 'w').write(str(p.pid))\nwhile True:\n    pass\n";
    ::setenv("QUILLET_SCRIPT_TIMEOUT_MS", "600000", 1);
    const auto runner = make_script_runner();
    runner->warm_up();
    std::future<int> result = std::async(std::launch::async, [&] { return runner->run(script.c_str()); });
    ASSERT_TRUE(test::ScriptTestFolder::wait_for_contents(pid_file, kQuick)) << "the script did not start";
    const long pid = std::atol(read(pid_file).c_str());
    runner->interrupt();
    ASSERT_EQ(result.wait_for(kQuick), std::future_status::ready) << "the interrupt did not end the script";
    EXPECT_EQ(result.get(), -1);
    EXPECT_TRUE(ends_within(pid, "sleep", kQuick));
    // Nothing of the interrupt is left for the next script.
    EXPECT_EQ(runner->run("x = 1\n"), 0);
}

TEST_F(ScriptRunnerTest, AScriptThatKillsTheWarmInterpreterFailsAndTheNextRunGetsAFreshOne) {
    const auto runner = make_script_runner();
    runner->warm_up();
    EXPECT_EQ(runner->run("import os, signal\nos.kill(os.getppid(), signal.SIGKILL)\n"), -1);
    EXPECT_EQ(runner->run("x = 1\n"), 0);
    EXPECT_EQ(runner->run("x = 2\n"), 0);
}

// An interrupt is not saved up for the next run. The script sleeps for 50 ms, which gives a
// remembered interrupt time to strike.
TEST_F(ScriptRunnerTest, InterruptWithNothingRunningLeavesTheNextRunAlone) {
    const auto runner = make_script_runner();
    runner->interrupt();
    EXPECT_EQ(runner->run("import time\ntime.sleep(0.05)\n"), 0);
}

// Null is an error, while an empty script runs and gives 0, as the "Empty" case above shows.
TEST_F(ScriptRunnerTest, NullScriptIsAnError) { EXPECT_EQ(make_script_runner()->run(nullptr), -1); }

// A runner with a search of its own, so the interpreter the process found is not reused.
int run_with_own_search(const char* script) {
    // The locator and the runner are built on this object and must not outlive it. Locals are
    // destroyed in reverse order, so it goes last.
    const auto processes = platform::make_script_process_runner();
    PythonLocator locator(*processes);
    ProcessScriptRunner runner(*processes, locator);
    return runner.run(script);
}

// A shell script standing in for an interpreter; each start adds a line to `starts`.
std::string fake_python(const test::ScriptTestFolder& folder, const std::string& name, const std::string& body) {
    const std::string path = folder.file(name);
    std::ofstream(path) << "#!/bin/sh\necho \"$@\" >>" << folder.file(name + ".starts") << "\n" << body;
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

TEST_F(ScriptRunnerTest, OnlyAnInterpreterThatSaysItIsPython311OrNewerAndRunsTheScriptPassesIt) {
    struct Case {
        std::string named;
        const char* script;
        int result;
        std::string logged;
    };
    const std::string fails = fake_python(folder_, "python-that-fails", "exit 1\n");
    // Says what the version check wants to hear, and runs nothing.
    const std::string pretends =
        fake_python(folder_, "python-that-pretends", "[ \"$1\" = - ] && echo quillet-python 3.11.9\nexit 0\n");
    // Passes the version check, and is gone when the script is to run.
    const std::string vanishes = fake_python(folder_, "python-that-vanishes",
                                             "[ \"$1\" = - ] && echo quillet-python 3.11.9 && rm \"$0\"\nexit 0\n");
    const Case cases[] = {
        {"python3.11", "x = 1\n", 0, ""},
        {vanishes, "x = 1\n", -1, vanishes + " did not start"},
        {"/bin/true", "raise ValueError\n", -1, "/bin/true is not Python: it did not say its version"},
        {"/bin/cat", "raise ValueError\n", -1, "/bin/cat is not Python: it did not say its version"},
        {fails, "x = 1\n", -1, fails + " is not Python"},
        {file("missing-python"), "x = 1\n", -1, file("missing-python") + " did not start"},
        {pretends, "x = 1\n", -1, pretends + " did not run the script"},
    };
    for (const Case& c : cases) {
        ::setenv("QUILLET_PYTHON", c.named.c_str(), 1);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(run_with_own_search(c.script), c.result) << c.named;
        const std::string error = ::testing::internal::GetCapturedStderr();
        if (c.logged.empty()) {
            EXPECT_EQ(error, "") << c.named;
        } else {
            EXPECT_NE(error.find(c.logged), std::string::npos) << error;
        }
    }
    ::unsetenv("QUILLET_PYTHON");
}

TEST_F(ScriptRunnerTest, AnInterpreterThatFailedOrHungIsNotAskedAgain) {
    const std::string hangs = fake_python(folder_, "python-that-hangs", "exec sleep 100\n");
    const std::string says_nothing = fake_python(folder_, "python-that-says-nothing", "exit 0\n");
    for (const std::string& named : {hangs, says_nothing}) {
        ::setenv("QUILLET_PYTHON", named.c_str(), 1);
        const auto processes = platform::make_script_process_runner();
        PythonLocator locator(*processes);
        ProcessScriptRunner runner(*processes, locator);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(runner.run("x = 1\n"), -1);
        EXPECT_EQ(runner.run("x = 1\n"), -1);
        runner.warm_up();
        EXPECT_EQ(runner.run("x = 1\n"), -1);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(read(named + ".starts"), "-\n") << named << " was asked more than once";
    }
    ::unsetenv("QUILLET_PYTHON");
}

// The processes whose parent is this test.
std::vector<long> children() {
    std::vector<long> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (std::getline(stat, line) && line.rfind(") ") != std::string::npos &&
            std::atol(line.c_str() + line.rfind(") ") + 4) == ::getpid()) {
            found.push_back(std::atol(entry.path().filename().c_str()));
        }
    }
    return found;
}

TEST_F(ScriptRunnerTest, TheWarmInterpreterWaitsFromWarmUpToCoolDownAndLeavesNothing) {
    const auto runner = make_script_runner();
    ASSERT_EQ(runner->run("x = 1\n"), 0);
    EXPECT_EQ(children(), std::vector<long>{}) << "a run without warm_up left its interpreter";
    runner->warm_up();
    EXPECT_EQ(children().size(), 1u) << "no interpreter waits after warm_up";
    const std::string pid_file = file("server.pid");
    ASSERT_EQ(runner->run(("import os\nopen(r'" + pid_file + "', 'w').write(str(os.getppid()))\n").c_str()), 0);
    EXPECT_EQ(children(), std::vector<long>{std::atol(read(pid_file).c_str())}) << "the run was not the warm one's";
    runner->cool_down();
    EXPECT_EQ(children(), std::vector<long>{});
    // Without warm_up again, a run starts its own interpreter.
    EXPECT_EQ(runner->run("x = 1\n"), 0);
    EXPECT_EQ(children(), std::vector<long>{});
}

} // namespace
} // namespace quillet::engine
