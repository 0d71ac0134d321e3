// The engine's library as the program holds it: each call reaches the engine in the program's order, the block
// it was given is freed once the engine has stopped (LeakSanitizer sees a block left behind), and a library that
// is missing or is no engine leaves every call harmless and says why.
#include "app/engine_library/engine_library.h"
#include "tests/app/engine_calls.h"
#include "tests/app/log_capture.h"

#include <gtest/gtest.h>

namespace {

using quillet::engine_library::EngineLibrary;
using quillet::test_support::LogCapture;
using quillet::test_support::take_engine_calls;

// A block of one standard profile without bindings, allocated as the builder allocates it.
profile_node* one_profile() {
    auto* profile = new profile_node{};
    profile->is_current = 1;
    return profile;
}

bool warned(const LogCapture& log, const QString& start) {
    for (const auto& line : log.lines()) {
        if (line.type == QtWarningMsg && line.text.startsWith(start)) {
            return true;
        }
    }
    return false;
}

TEST(EngineLibrary, EachStartFollowsAStopAndGoingAwayStopsOnce) {
    {
        EngineLibrary engine;
        ASSERT_TRUE(engine.load(QStringLiteral(QUILLET_TEST_ENGINE)));
        take_engine_calls();
        EXPECT_TRUE(engine.can_start());
        EXPECT_FALSE(engine.autostart_exists());
        EXPECT_NE(engine.script_check(), nullptr);

        engine.stop();
        engine.start(one_profile());
        engine.stop();
        engine.start(one_profile());
        EXPECT_EQ(take_engine_calls(), QStringLiteral("get_run\nstop_engine\nstart_engine [ current]\nstop_engine\n"
                                                      "start_engine [ current]\n"));
        engine.set_autostart("quillet /min");
        engine.set_autostart(nullptr);
        EXPECT_EQ(take_engine_calls(), QStringLiteral("set_run quillet /min\nset_run (null)\n"));

        // The running engine's block is freed by the unload's stop, and the destructor finds nothing to do.
        engine.unload();
        EXPECT_FALSE(engine.can_start());
        EXPECT_EQ(engine.script_check(), nullptr);
        engine.stop();
    }
    EXPECT_EQ(take_engine_calls(), QStringLiteral("stop_engine\n"));
}

TEST(EngineLibrary, AMissingLibraryLeavesEveryCallHarmlessAndSaysWhy) {
    LogCapture log;
    EngineLibrary engine;
    EXPECT_FALSE(engine.load(QStringLiteral("/nonexistent/libengine.so")));
    EXPECT_TRUE(warned(log, QStringLiteral("engine library NOT loaded: ")));
    EXPECT_FALSE(engine.can_start());
    EXPECT_FALSE(engine.autostart_exists());
    EXPECT_EQ(engine.script_check(), nullptr);
    engine.set_autostart("quillet /min");
    engine.stop();
}

TEST(EngineLibrary, ALibraryWithoutTheEnginesExportsNamesEachOneMissing) {
    LogCapture log;
    EngineLibrary engine;
    // The recorder's stand-in loads, but exports none of the engine's functions.
    EXPECT_TRUE(engine.load(QStringLiteral(QUILLET_TEST_HOOKLET)));
    const QString file = QStringLiteral(QUILLET_TEST_HOOKLET);
    for (const char* name : {"start_engine", "stop_engine", "get_run", "set_run", "check_script"}) {
        EXPECT_TRUE(warned(log, QStringLiteral("engine library %1 lacks %2: ").arg(file, QLatin1String(name)))) << name;
    }
    EXPECT_FALSE(engine.can_start());
    EXPECT_EQ(engine.script_check(), nullptr);
    engine.stop();
}

} // namespace
