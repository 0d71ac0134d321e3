// The kernel-device backend's foreground, which the session answers, as the Linux backend puts them together: on an
// X session (under with_xvfb.sh) the window manager's changes of the active window are announced, as the X11 backend
// announces them; without one no window is ever named. No input device is opened.

#include "platform/linux/linux_backend.h"
#include "tests/platform/x11/x_session.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quillet::test {
namespace {

using platform::WakeSignal;
using platform::WindowId;
using platform::linux_desktop::InputBackend;
using platform::linux_desktop::make_linux_backend;
using platform::linux_desktop::SessionFacts;

bool wait_for_signal(WakeSignal& wake) {
    std::unique_lock<std::mutex> lock(wake.mutex());
    return wake.cv().wait_for(lock, std::chrono::seconds(3), [&] { return wake.signalled_locked(); });
}

TEST(LinuxSession, AnXSessionAnnouncesEachChangeOfTheActiveWindowUntilTheWatchEnds) {
    SessionFacts x11_session;
    x11_session.x_display = true;
    const auto backend = make_linux_backend(InputBackend::evdev, x11_session);
    platform::ForegroundSource& foreground = backend->desktop().foreground;
    LoggerClient first(QUILLET_INPUT_LOGGER, "first");
    LoggerClient second(QUILLET_INPUT_LOGGER, "second");
    ASSERT_TRUE(first.ready() && second.ready());
    first.activate();
    ASSERT_TRUE(eventually([&] { return foreground.foreground_window() == static_cast<WindowId>(first.window()); }));

    WakeSignal wake;
    ASSERT_TRUE(foreground.watch_foreground(&wake));

    second.activate();
    ASSERT_TRUE(wait_for_signal(wake)) << "the change of the active window was not announced";
    EXPECT_EQ(foreground.foreground_window(), static_cast<WindowId>(second.window()))
        << "announced before the foreground names the new window";
    wake.consume();

    foreground.watch_foreground(nullptr);
    first.activate();
    ASSERT_TRUE(eventually([&] { return foreground.foreground_window() == static_cast<WindowId>(first.window()); }));
    EXPECT_FALSE(wake.consume()) << "a signal was touched after its watch ended";
}

// No window is ever named there, so the foreground never changes: the idle worker need not look for it.
TEST(LinuxSession, WithoutAnXSessionTheForegroundNeverChangesSoNothingIsLookedFor) {
    SessionFacts wayland_session;
    wayland_session.wayland = true;
    const auto backend = make_linux_backend(InputBackend::evdev, wayland_session);
    platform::ForegroundSource& foreground = backend->desktop().foreground;
    WakeSignal wake;
    EXPECT_TRUE(foreground.watch_foreground(&wake));
    EXPECT_EQ(foreground.foreground_window(), platform::kNoWindow);
    foreground.watch_foreground(nullptr);
    EXPECT_FALSE(wake.consume());
}

} // namespace
} // namespace quillet::test
