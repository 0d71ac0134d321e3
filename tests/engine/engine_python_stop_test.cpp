// Stop against the real embedded interpreter: a script that never ends by itself does not hold stop up, and
// the interpreter is free again once stop has returned.

#include "engine/core/engine.h"
#include "engine/core/script_runner.h"
#include "platform/fake/fake_platform.h"
#include "shared/macro_codes.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace quillet::engine {
namespace {

using namespace std::chrono_literals;
using platform::FakePlatform;

TEST(EngineWithPython, StopEndsAScriptThatWouldRunForeverAndLeavesTheInterpreterFree) {
    const char* const scripts[] = {
        "while True:\n    pass\n",
        "import time\ntime.sleep(3600)\n",
        "n = 0\nwhile True:\n    try:\n        n += 1\n    finally:\n        pass\n",
        "while True:\n    try:\n        pass\n    except BaseException:\n        pass\n",
    };
    const std::unique_ptr<ScriptRunner> runner = make_script_runner();
    for (const char* script : scripts) {
        FakePlatform fake{FakePlatform::Clock::real_time};
        Engine engine{fake, *runner};
        test::BlockBuilder b;
        b.bind_script(b.profile(), kMiddleButton, script);
        engine.start(b.block());
        fake.feed_mouse(test::mouse(kWmMButtonDown));
        // Long enough for the interpreter to be inside the script, short against the script's own length.
        std::this_thread::sleep_for(300ms);

        const auto before = std::chrono::steady_clock::now();
        engine.stop();
        EXPECT_LT(std::chrono::steady_clock::now() - before, 30s) << script;
        EXPECT_EQ(runner->run("x = 1\n"), 0) << "the interpreter is free after stopping: " << script;
    }
}

} // namespace
} // namespace quillet::engine
