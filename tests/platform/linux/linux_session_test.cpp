// The kernel-device backend's foreground, which the session answers, as the Linux backend puts them together: on an
// X session (under with_xvfb.sh) the window manager's changes of the active window are announced, as the X11 backend
// announces them; without one no window is ever named. On Wayland the foreground comes from the Wayland foreground
// library, loaded at the first question asked: here, where no compositor answers, the loading itself is tested. No
// input device is opened.

#include "platform/linux/linux_backend.h"
#include "platform/wayland/foreground_library.h"
#include "tests/platform/x11/x_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <string>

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
    const auto backend = make_linux_backend(InputBackend::evdev, x11_session, QUILLET_TEST_PROGRAM_DIR);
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
    const auto backend = make_linux_backend(InputBackend::evdev, wayland_session, QUILLET_TEST_PROGRAM_DIR);
    platform::ForegroundSource& foreground = backend->desktop().foreground;
    WakeSignal wake;
    EXPECT_TRUE(foreground.watch_foreground(&wake));
    EXPECT_EQ(foreground.foreground_window(), platform::kNoWindow);
    foreground.watch_foreground(nullptr);
    EXPECT_FALSE(wake.consume());
}

std::string library_in(const std::string& folder) { return folder + "/" + platform::wayland::kForegroundLibraryFile; }
bool library_loaded(const std::string& path) {
    void* loaded = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (loaded != nullptr) {
        dlclose(loaded);
    }
    return loaded != nullptr;
}

// Loaded by the first question asked of the foreground, not when the backend is made; in a process of its own
// (the death test's), since a library once loaded stays.
TEST(LinuxSessionDeathTest, TheWaylandForegroundLibraryIsLoadedAtTheFirstQuestionOnly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string library = library_in(QUILLET_TEST_PROGRAM_DIR);
    EXPECT_EXIT(
        {
            SessionFacts wayland_session;
            wayland_session.wayland = true;
            const auto backend = make_linux_backend(InputBackend::evdev, wayland_session, QUILLET_TEST_PROGRAM_DIR);
            const bool before = library_loaded(library);
            backend->desktop().foreground.foreground_window();
            std::exit(!before && library_loaded(library) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A library missing from its folder is said in an error line naming it, and the current profile applies: no
// window is named and nothing is watched.
TEST(LinuxSession, AWaylandForegroundLibraryThatCannotBeLoadedIsSaidAndNamesNoWindow) {
    const std::string folder = ::testing::TempDir() + "no_foreground_library";
    SessionFacts wayland_session;
    wayland_session.wayland = true;
    const auto backend = make_linux_backend(InputBackend::evdev, wayland_session, folder);
    platform::ForegroundSource& foreground = backend->desktop().foreground;
    ::testing::internal::CaptureStderr();
    WakeSignal wake;
    const bool watched = foreground.watch_foreground(&wake);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(watched);
    EXPECT_EQ(foreground.foreground_window(), platform::kNoWindow);
    EXPECT_NE(said.find("cannot load the Wayland foreground sources"), std::string::npos) << said;
    EXPECT_NE(said.find(library_in(folder)), std::string::npos) << said;
    EXPECT_NE(said.find("the current profile applies"), std::string::npos) << said;
    foreground.watch_foreground(nullptr);
    EXPECT_FALSE(wake.consume());
}

} // namespace
} // namespace quillet::test
