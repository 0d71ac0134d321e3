// Script actions through the engine with the shipped runner and the real interpreter: however a script ends, it
// does not take the engine (or this test) with it and the next action runs; a script that would not end by
// itself is ended by stop at once, with everything it started.

#include "common/macro_codes.h"
#include "engine/core/engine.h"
#include "engine/core/script_runner.h"
#include "platform/fake/fake_desktop.h"
#include "tests/engine/engine_test_support.h"
#include "tests/engine/script_test_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

namespace quillet::engine {
namespace {

using namespace std::chrono_literals;
using platform::FakeClock;
using platform::FakeDesktop;
using Clock = std::chrono::steady_clock;

// A limit that catches a hang; it does not measure speed.
constexpr std::chrono::milliseconds kLimit = 20s;

// The script is appended to a common opening that already imports os, so a case can use os without
// importing it.
struct ActionCase {
    std::string name;
    std::string script;
    bool ends_by_itself;
};

class ScriptAction : public ::testing::TestWithParam<ActionCase> {
protected:
    test::ScriptTestFolder folder_{5s};
};

// The script first writes its process id to a file, which tells the test both that it is running
// and which process to look for later. A case that ends by itself must then let a second action
// run; otherwise stop must end the script within the limit.
TEST_P(ScriptAction, NeitherEndsTheEngineNorOutlivesStop) {
    using test::ScriptTestFolder;
    const std::string started = folder_.file("started");
    const std::string after = folder_.file("after");
    const std::unique_ptr<ScriptRunner> runner = make_script_runner();
    FakeDesktop fake{FakeClock::Kind::real_time};
    Engine engine{fake.desktop(), *runner};
    test::BlockBuilder b;
    profile_node* profile = b.profile();
    // CPython closes the unnamed file object as soon as the statement is done, so the id is on
    // disk before the case's own code runs, even if that code leaves through os._exit and skips
    // normal cleanup.
    b.bind_script(profile, kMiddleButton,
                  "import os\nopen(r'" + started + "', 'w').write(str(os.getpid()))\n" + GetParam().script);
    // The second binding leaves its own file, which proves that the engine got past the first
    // script.
    b.bind_script(profile, kRightButton, "open(r'" + after + "', 'w').write('ran')\n");
    engine.start(b.block());

    fake.hooks.feed_mouse(test::button_down(MouseButton::middle));
    // Asserted rather than expected, because without the process id the checks below would have
    // nothing to look at.
    ASSERT_TRUE(ScriptTestFolder::wait_for_contents(started, kLimit)) << "the script action did not start";
    const pid_t script = static_cast<pid_t>(std::atol(ScriptTestFolder::read(started).c_str()));
    if (GetParam().ends_by_itself) {
        fake.hooks.feed_mouse(test::button_down(MouseButton::right));
        EXPECT_TRUE(ScriptTestFolder::wait_for_contents(after, kLimit)) << "the next action did not run";
    } else {
        // Stop is timed to show that it does not wait for the script. The kill below uses signal
        // 0, which delivers nothing and only tells whether the process exists; one that has ended
        // but was not reaped would still count.
        const auto before = Clock::now();
        engine.stop();
        EXPECT_LT(Clock::now() - before, kLimit);
        // Reaped before stop returned: stop did not leave a worker behind that still waits for it.
        EXPECT_NE(::kill(script, 0), 0) << "the script still runs after stop";
    }
    // In the branch above that already stopped the engine this is a second call, so stop has to
    // tolerate being repeated.
    engine.stop();
}

// RunsPastTheBound and EndlessLoop hold the same loop and differ only in the flag: the first has
// to be ended while the engine keeps running so that the next action gets its turn, the second has
// to be ended by stop.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptAction,
    ::testing::Values(
        ActionCase{"OsExitThree", "os._exit(3)\n", true}, ActionCase{"KillsItself", "os.kill(os.getpid(), 9)\n", true},
        ActionCase{"SysExitThree", "import sys\nsys.exit(3)\n", true}, ActionCase{"Raises", "1 / 0\n", true},
        ActionCase{"ForksAChildThatSleeps", "import time\nif os.fork() == 0:\n    time.sleep(100)\n", true},
        ActionCase{"LeavesADaemonThreadSpinning",
                   "import threading\ndef spin():\n    while True:\n        pass\n"
                   "threading.Thread(target=spin, daemon=True).start()\n",
                   true},
        ActionCase{"RunsPastTheBound", "while True:\n    pass\n", true},
        ActionCase{"EndlessLoop", "while True:\n    pass\n", false},
        ActionCase{"WaitsOnAnEvent", "import threading\nthreading.Event().wait()\n", false},
        ActionCase{"LeavesAThreadRunning",
                   "import threading, time\nthreading.Thread(target=time.sleep, args=(100,)).start()\n", false},
        ActionCase{"AtexitLoops", "import atexit\ndef spin():\n    while True:\n        pass\natexit.register(spin)\n",
                   false},
        ActionCase{"RunsALongSubprocess", "import subprocess\nsubprocess.run(['sleep', '100'])\n", false},
        ActionCase{"SignalPause", "import signal\nsignal.pause()\n", false}),
    [](const auto& info) { return info.param.name; });

// The processes whose parent is this test.
std::vector<long> children() {
    std::vector<long> found;
    // Entries that are not processes, and processes that vanish during the walk, give no readable
    // stat line and are skipped.
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // The command name stands in parentheses and may itself contain spaces or parentheses, so
        // the search is for the last ") ". Four characters on, past the state letter, comes the
        // parent's id: "812 (python3) S 700" yields 700.
        if (std::getline(stat, line) && line.rfind(") ") != std::string::npos &&
            std::atol(line.c_str() + line.rfind(") ") + 4) == ::getpid()) {
            found.push_back(std::atol(entry.path().filename().c_str()));
        }
    }
    return found;
}

TEST(ScriptActionStop, EndsADaemonTheScriptStartedAndLeavesNothingOfTheInterpreter) {
    using test::ScriptTestFolder;
    ScriptTestFolder folder{60s};
    const std::string daemon = folder.file("daemon");
    const std::unique_ptr<ScriptRunner> runner = make_script_runner();
    FakeDesktop fake{FakeClock::Kind::real_time};
    Engine engine{fake.desktop(), *runner};
    test::BlockBuilder b;
    // The script forks twice with setsid in between. The inner process writes its id and sleeps in
    // a session of its own, and its direct parent exits at once, so neither the script's process
    // group nor its parent link leads to it any more. The script itself sleeps on, so it is still
    // running when stop is called.
    b.bind_script(b.profile(), kMiddleButton,
                  "import os, time\nif os.fork() == 0:\n    os.setsid()\n    if os.fork() == 0:\n"
                  "        open(r'" +
                      daemon +
                      "', 'w').write(str(os.getpid()))\n        time.sleep(100)\n    os._exit(0)\n"
                      "time.sleep(100)\n");
    engine.start(b.block());
    fake.hooks.feed_mouse(test::button_down(MouseButton::middle));
    ASSERT_TRUE(ScriptTestFolder::wait_for_contents(daemon, kLimit)) << "the script action did not start";
    // This is the id of the detached process, not of the script that the engine started.
    const pid_t started = static_cast<pid_t>(std::atol(ScriptTestFolder::read(daemon).c_str()));
    engine.stop();
    EXPECT_NE(::kill(started, 0), 0) << "the daemon the script started outlived stop";
    // Engine and runner are both still alive here, so the cleaning up must be the work of stop and
    // not of a destructor. Children that ended without being reaped are still listed in /proc and
    // would fail this too.
    EXPECT_EQ(children(), std::vector<long>{}) << "something of the warm interpreter is left after stop";
}

} // namespace
} // namespace quillet::engine
