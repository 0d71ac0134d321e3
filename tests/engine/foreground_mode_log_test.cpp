// Which way the engine follows the foreground window is said at every start (at the info level). A binary of its
// own, since the log level is read once per process.

#include "common/library_log.h"
#include "engine/core/engine.h"
#include "platform/fake/fake_desktop.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quillet::engine {
namespace {

// Before any test runs, so before the level is first read.
const bool info_asked_for = setenv("QUILLET_LOG", "info", 1) == 0;

TEST(ForegroundModeLog, SaysWhetherTheDesktopAnnouncesChangesOrTheWorkerLooks) {
    ASSERT_TRUE(info_asked_for && log_enabled(LogLevel::info));
    const struct {
        bool announced;
        const char* line;
    } cases[] = {
        {true, "quillet: the active profile follows the foreground window as the desktop announces it\n"},
        {false, "quillet: the desktop does not announce foreground changes; the idle worker looks at the foreground "
                "window every 50 ms\n"},
    };
    for (const auto& c : cases) {
        platform::FakeDesktop fake{platform::FakeClock::Kind::real_time};
        fake.foreground.set_watch_available(c.announced);
        test::FakeScriptRunner scripts;
        Engine engine{fake.desktop(), scripts};
        test::BlockBuilder b;
        b.profile(u"", true);
        ::testing::internal::CaptureStderr();
        engine.start(b.block());
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
        engine.stop();
    }
}

} // namespace
} // namespace quillet::engine
