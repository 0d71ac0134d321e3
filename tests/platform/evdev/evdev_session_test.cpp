// The kernel-device backend's foreground, which the session answers: on an X session (under with_xvfb.sh) the
// window manager's changes of the active window are announced, as the X11 backend announces them; without one no
// window is ever named. No input device is opened.

#include "platform/evdev/evdev_platform.h"
#include "platform/x11/x11_platform.h"
#include "tests/platform/x11/x_session.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quillet::test {
namespace {

using platform::WakeSignal;
using platform::WindowId;
using platform::evdev::EvdevPlatform;

bool wait_for_signal(WakeSignal& wake) {
    std::unique_lock<std::mutex> lock(wake.mutex());
    return wake.cv().wait_for(lock, std::chrono::seconds(3), [&] { return wake.signalled_locked(); });
}

TEST(EvdevSession, AnXSessionAnnouncesEachChangeOfTheActiveWindowUntilTheWatchEnds) {
    EvdevPlatform platform(std::make_unique<platform::x11::X11Platform>(), false);
    LoggerClient first(QUILLET_INPUT_LOGGER, "first");
    LoggerClient second(QUILLET_INPUT_LOGGER, "second");
    ASSERT_TRUE(first.ready() && second.ready());
    first.activate();
    ASSERT_TRUE(eventually([&] { return platform.foreground_window() == static_cast<WindowId>(first.window()); }));

    WakeSignal wake;
    ASSERT_TRUE(platform.watch_foreground(&wake));

    second.activate();
    ASSERT_TRUE(wait_for_signal(wake)) << "the change of the active window was not announced";
    EXPECT_EQ(platform.foreground_window(), static_cast<WindowId>(second.window()))
        << "announced before the foreground names the new window";
    wake.consume();

    platform.watch_foreground(nullptr);
    first.activate();
    ASSERT_TRUE(eventually([&] { return platform.foreground_window() == static_cast<WindowId>(first.window()); }));
    EXPECT_FALSE(wake.consume()) << "a signal was touched after its watch ended";
}

// No window is ever named there, so the foreground never changes: the idle worker need not look for it.
TEST(EvdevSession, WithoutAnXSessionTheForegroundNeverChangesSoNothingIsLookedFor) {
    EvdevPlatform platform(nullptr, true);
    WakeSignal wake;
    EXPECT_TRUE(platform.watch_foreground(&wake));
    EXPECT_EQ(platform.foreground_window(), platform::kNoWindow);
    platform.watch_foreground(nullptr);
    EXPECT_FALSE(wake.consume());
}

} // namespace
} // namespace quillet::test
