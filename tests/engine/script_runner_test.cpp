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

// The result and the time are checked together: a script that should fail at once but hung until
// the bound would also give -1, and only the limit tells the two apart.
TEST_P(ScriptResult, IsZeroOnlyWhenTheInterpreterExitedWithZeroWithinTheBound) {
    const auto runner = make_script_runner();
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

// Each script writes the id of the process it started to a file, and that process would sleep for
// 100 seconds if left alone. The runner must end it whether the script finished by itself (0) or
// was ended at the bound (-1).
TEST_F(ScriptRunnerTest, EverythingTheScriptStartedEndsWithIt) {
    struct Case {
        const char* name;
        std::string body;
        int result;
        // Text to expect in the command line of the started process. A forked child keeps its
        // parent's, hence "python" for the first case.
        const char* program;
    };
    const std::string pid_file = file("started.pid");
    const Case cases[] = {
        {"a forked child that sleeps",
         "import os, time\npid = os.fork()\nif pid == 0:\n    time.sleep(100)\n    os._exit(0)\n"
         "open(r'" +
             pid_file + "', 'w').write(str(pid))\n",
         0, "python"},
        {"a subprocess the script waits for",
         "import subprocess\np = subprocess.Popen(['sleep', '100'])\n"
         "open(r'" +
             pid_file + "', 'w').write(str(p.pid))\np.wait()\n",
         -1, "sleep"},
        {"a subprocess in the background",
         "import subprocess\np = subprocess.Popen(['sleep', '100'])\n"
         "open(r'" +
             pid_file + "', 'w').write(str(p.pid))\n",
         0, "sleep"},
    };
    const auto runner = make_script_runner();
    for (const Case& c : cases) {
        // Without this, a script that failed to write its id would be judged by the process of the
        // case before.
        std::remove(pid_file.c_str());
        EXPECT_EQ(runner->run(c.body.c_str()), c.result) << c.name;
        // A missing or empty file reads as 0, which the next check refuses; 0 is not the id of a
        // started process.
        const long pid = std::atol(read(pid_file).c_str());
        ASSERT_GT(pid, 0) << c.name;
        EXPECT_TRUE(ends_within(pid, c.program, kQuick)) << c.name << " is still running";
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

// The first run sets a global and marks the sys module. Both lookups must then fail, with a
// NameError and an AttributeError, which holds because each run has a new interpreter, even with
// the same runner.
TEST_F(ScriptRunnerTest, NothingSurvivesIntoTheNextRun) {
    const auto runner = make_script_runner();
    ASSERT_EQ(runner->run("left_behind = 1\nimport sys\nsys.quillet_mark = 1\n"), 0);
    EXPECT_EQ(runner->run("left_behind\n"), -1);
    EXPECT_EQ(runner->run("import sys\nsys.quillet_mark\n"), -1);
}

// The bound is raised to ten minutes, so a script that ends within kQuick was ended by the
// interrupt and not by its time limit.
TEST_F(ScriptRunnerTest, InterruptFromAnotherThreadEndsTheScriptAndWhatItStarted) {
    const std::string pid_file = file("child.pid");
    const std::string script = "import subprocess\np = subprocess.Popen(['sleep', '100'])\n"
                               "open(r'" +
                               pid_file + "', 'w').write(str(p.pid))\nwhile True:\n    pass\n";
    ::setenv("QUILLET_SCRIPT_TIMEOUT_MS", "600000", 1);
    const auto runner = make_script_runner();
    // The thread uses runner and script by reference. If an ASSERT below leaves the test early,
    // the future is destroyed before them, and its destructor waits for the thread, so neither
    // goes away while in use.
    std::future<int> result = std::async(std::launch::async, [&] { return runner->run(script.c_str()); });
    // Waits for the id itself and not just for the file, since it is read next. It also makes sure
    // that the script is running: an interrupt that comes with nothing running has no effect on a
    // later run.
    ASSERT_TRUE(test::ScriptTestFolder::wait_for_contents(pid_file, kQuick)) << "the script did not start";
    const long pid = std::atol(read(pid_file).c_str());
    runner->interrupt();
    // Checked before get(), which would block without a limit if the interrupt had not worked.
    ASSERT_EQ(result.wait_for(kQuick), std::future_status::ready) << "the interrupt did not end the script";
    EXPECT_EQ(result.get(), -1);
    EXPECT_TRUE(ends_within(pid, "sleep", kQuick));
    // Nothing of the interrupt is left for the next script.
    EXPECT_EQ(runner->run("x = 1\n"), 0);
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

// A bare name that passes the version check works. A program that starts but exits with 1 and a
// path where there is nothing both leave no interpreter, and the script then gives -1 without a
// fallback to another Python.
TEST_F(ScriptRunnerTest, QuilletPythonNamesTheInterpreter) {
    const std::string fake_python = file("python-that-fails");
    std::ofstream(fake_python) << "#!/bin/sh\nexit 1\n";
    // The file is written without the execute permission, and without it the program would not
    // start at all, which would repeat the missing-python case.
    fs::permissions(fake_python, fs::perms::owner_all);
    struct Case {
        std::string named;
        int result;
    };
    const Case cases[] = {{"python3.11", 0}, {fake_python, -1}, {file("missing-python"), -1}};
    for (const Case& c : cases) {
        ::setenv("QUILLET_PYTHON", c.named.c_str(), 1);
        ::testing::internal::CaptureStderr();
        // A search of its own for each name: with a remembered interpreter, the changed variable
        // would not be looked at.
        EXPECT_EQ(run_with_own_search("x = 1\n"), c.result) << c.named;
        const std::string error = ::testing::internal::GetCapturedStderr();
        // Ties the message to the result: it must appear when the run fails and must be absent
        // when it succeeds.
        EXPECT_EQ(error.find("scripts cannot run: no Python 3.11 or newer") != std::string::npos, c.result != 0)
            << error;
    }
    ::unsetenv("QUILLET_PYTHON");
}

} // namespace
} // namespace quillet::engine
