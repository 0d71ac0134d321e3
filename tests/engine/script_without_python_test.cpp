// A build without Python fails every script, so the editor never accepts a script it could not test.

#include "engine/core/script_runner.h"

#include <gtest/gtest.h>

namespace quillet::engine {
namespace {

TEST(ScriptWithoutPython, EveryScriptFails) {
    const auto runner = make_script_runner();
    for (const char* script : {"", "x = 1\n", "import sys\nsys.exit(0)\n"}) {
        EXPECT_EQ(runner->run(script), -1) << script;
    }
    runner->interrupt();
    EXPECT_EQ(runner->run(nullptr), -1);
}

} // namespace
} // namespace quillet::engine
