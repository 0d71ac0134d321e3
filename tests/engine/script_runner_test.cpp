// The embedded Python runner: results of whole scripts, what reaches standard error, and stopping a script that
// would not end.

#include "engine/core/script_runner.h"
#include "engine/script/script_time_bound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include <unistd.h>

namespace quillet::engine {
namespace {

using namespace std::chrono_literals;

struct ScriptCase {
    std::string name;
    std::string script;
    int result;
};

class ScriptResult : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptResult, IsZeroOnlyWhenTheScriptRanToItsEnd) {
    const auto runner = make_script_runner();
    EXPECT_EQ(runner->run(GetParam().script.c_str()), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptResult,
    ::testing::Values(
        ScriptCase{"Empty", "", 0}, ScriptCase{"Statements", "x = 2\ny = x * 21\nassert y == 42\n", 0},
        ScriptCase{"DivisionByZero", "1 / 0\n", -1},
        ScriptCase{"MissingImport", "import quillet_module_that_is_not_installed\n", -1},
        ScriptCase{"SyntaxError", "def broken(:\n", -1},
        ScriptCase{"HandledExceptionIsNoError", "try:\n    1 / 0\nexcept ZeroDivisionError:\n    pass\n", 0},
        ScriptCase{"CyrillicText", "s = 'Привет, мир'\nassert len(s) == 11\nassert ord(s[0]) == 0x41F\n", 0},
        ScriptCase{"SysExitZero", "import sys\nsys.exit(0)\n", 0},
        ScriptCase{"SysExitBare", "import sys\nsys.exit()\n", 0},
        ScriptCase{"SysExitNone", "import sys\nsys.exit(None)\n", 0}, ScriptCase{"BuiltinExitZero", "exit(0)\n", 0},
        ScriptCase{"RaiseSystemExitBare", "raise SystemExit\n", 0},
        ScriptCase{"SystemExitCaughtGoesOn", "try:\n    exit(5)\nexcept SystemExit:\n    pass\n", 0},
        ScriptCase{"ExitEndsTheScriptThere", "import sys\nsys.exit(0)\n1 / 0\n", 0},
        ScriptCase{"SysExitThree", "import sys\nsys.exit(3)\n", -1},
        ScriptCase{"SysExitNegative", "import sys\nsys.exit(-1)\n", -1},
        ScriptCase{"SysExitHuge", "import sys\nsys.exit(2 ** 80)\n", -1},
        ScriptCase{"SysExitMessage", "import sys\nsys.exit('gave up')\n", -1},
        ScriptCase{"SleepLastsItsLength",
                   "import time\nstart = time.monotonic()\ntime.sleep(0.12)\n"
                   "assert time.monotonic() - start >= 0.12\n",
                   0},
        ScriptCase{"SleepOfNothing", "import time\ntime.sleep(0)\nfrom time import sleep\nsleep(0.001)\n", 0},
        ScriptCase{"SleepNegative", "import time\ntime.sleep(-1)\n", -1},
        ScriptCase{"SleepNotANumber", "import time\ntime.sleep('1')\n", -1},
        ScriptCase{"SleepNan", "import time\ntime.sleep(float('nan'))\n", -1}),
    [](const auto& info) { return info.param.name; });

TEST(ScriptRunner, NullScriptIsAnError) { EXPECT_EQ(make_script_runner()->run(nullptr), -1); }

TEST(ScriptRunner, NothingSurvivesIntoTheNextRun) {
    const auto runner = make_script_runner();
    ASSERT_EQ(runner->run("left_behind = 1\nimport sys\nsys.quillet_mark = 1\n"), 0);
    EXPECT_EQ(runner->run("left_behind\n"), -1);
    EXPECT_EQ(runner->run("import sys\nsys.quillet_mark\n"), -1);
}

TEST(ScriptRunner, ErrorsGoToStandardErrorWithTheirTraceback) {
    const auto runner = make_script_runner();
    ::testing::internal::CaptureStderr();
    runner->run("def inner():\n    return 1 / 0\ninner()\n");
    runner->run("import sys\nsys.exit('gave up')\n");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Traceback (most recent call last):"), std::string::npos) << err;
    EXPECT_NE(err.find("in inner"), std::string::npos) << err;
    EXPECT_NE(err.find("ZeroDivisionError: division by zero"), std::string::npos) << err;
    EXPECT_NE(err.find("gave up\n"), std::string::npos) << err;
}

TEST(ScriptRunner, RunsOnAnyThreadOneAfterTheOther) {
    const auto runner = make_script_runner();
    const char* script = "import threading\nassert sum(range(10)) == 45\n";
    EXPECT_EQ(runner->run(script), 0);
    EXPECT_EQ(std::async(std::launch::async, [&] { return runner->run(script); }).get(), 0);
    EXPECT_EQ(runner->run(script), 0);
}

// Interrupts until the script gives up: the first ones may come before the script has started.
int interrupt_until_done(ScriptRunner& runner, std::future<int>& result) {
    while (result.wait_for(10ms) != std::future_status::ready) {
        runner.interrupt();
    }
    return result.get();
}

TEST(ScriptRunner, InterruptFromAnotherThreadStopsAnEndlessLoop) {
    const auto runner = make_script_runner();
    std::future<int> result = std::async(std::launch::async, [&] { return runner->run("while True:\n    pass\n"); });
    EXPECT_EQ(interrupt_until_done(*runner, result), -1);
    // The interpreter is left ready for the next script.
    EXPECT_EQ(runner->run("x = 1\n"), 0);
}

// The script leaves a mark once it runs, so the test knows a single stop reaches a running script.
std::string start_mark() {
    const std::string mark = ::testing::TempDir() + "quillet-script-started-" + std::to_string(::getpid());
    std::remove(mark.c_str());
    return mark;
}

void wait_for_mark(const std::string& mark) {
    while (!std::ifstream(mark).good()) {
        std::this_thread::sleep_for(5ms);
    }
}

TEST(ScriptRunner, OneInterruptCannotBeSwallowed) {
    const std::string mark = start_mark();
    const std::string script = "open(r'" + mark +
                               "', 'w').close()\n"
                               "while True:\n"
                               "    try:\n"
                               "        while True:\n"
                               "            pass\n"
                               "    except BaseException:\n"
                               "        try:\n"
                               "            pass\n"
                               "        finally:\n"
                               "            pass\n";
    const auto runner = make_script_runner();
    std::future<int> result = std::async(std::launch::async, [&] { return runner->run(script.c_str()); });
    wait_for_mark(mark);
    runner->interrupt();
    ASSERT_EQ(result.wait_for(30s), std::future_status::ready) << "the script swallowed its stop";
    EXPECT_EQ(result.get(), -1);
    // Nothing of the stop is left for the next script.
    EXPECT_EQ(runner->run("x = 1\nfor i in range(3):\n    x += i\n"), 0);
    std::remove(mark.c_str());
}

TEST(ScriptRunner, InterruptWithNothingRunningLeavesTheNextRunAlone) {
    const auto runner = make_script_runner();
    runner->interrupt();
    EXPECT_EQ(runner->run("import time\ntime.sleep(0.05)\n"), 0);
}

TEST(ScriptRunner, InterruptStopsOnlyItsOwnRunnersScript) {
    const auto running = make_script_runner();
    const auto other = make_script_runner();
    std::future<int> result =
        std::async(std::launch::async, [&] { return running->run("import time\ntime.sleep(0.3)\n"); });
    while (result.wait_for(10ms) != std::future_status::ready) {
        other->interrupt();
    }
    EXPECT_EQ(result.get(), 0);
}

TEST(ScriptTimeBound, StopsAScriptThatNeverEnds) {
    const auto runner = make_script_runner();
    EXPECT_EQ(run_script_within(*runner, "while True:\n    pass\n", 200ms), -1);
}

TEST(ScriptTimeBound, StopsTheThreadsTheScriptStarted) {
    const auto runner = make_script_runner();
    EXPECT_EQ(run_script_within(*runner,
                                "import threading\n"
                                "def spin():\n"
                                "    while True:\n"
                                "        pass\n"
                                "threading.Thread(target=spin).start()\n"
                                "while True:\n"
                                "    pass\n",
                                200ms),
              -1);
}

TEST(ScriptTimeBound, StopsAScriptInALongSleep) {
    const auto runner = make_script_runner();
    EXPECT_EQ(run_script_within(*runner, "import time\ntime.sleep(60)\n", 200ms), -1);
}

TEST(ScriptTimeBound, GivesUpWaitingForAnotherRunnersScript) {
    const std::string started = start_mark();
    const auto worker = make_script_runner();
    const std::string sleeper = "open(r'" + started + "', 'w').close()\nimport time\ntime.sleep(1)\n";
    std::future<int> busy = std::async(std::launch::async, [&] { return worker->run(sleeper.c_str()); });
    wait_for_mark(started);
    // The engine's script belongs to another runner: the test run cannot stop it and must not wait for it.
    const auto editor = make_script_runner();
    EXPECT_EQ(run_script_within(*editor, "x = 1\n", 100ms), -1);
    EXPECT_EQ(busy.get(), 0);
    EXPECT_EQ(run_script_within(*editor, "x = 1\n", 10s), 0);
    std::remove(started.c_str());
}

TEST(ScriptTimeBound, ScriptWithinTheBoundKeepsItsResult) {
    const auto runner = make_script_runner();
    EXPECT_EQ(run_script_within(*runner, "x = 1\n", 10s), 0);
    EXPECT_EQ(run_script_within(*runner, "1 / 0\n", 10s), -1);
}

} // namespace
} // namespace quillet::engine
