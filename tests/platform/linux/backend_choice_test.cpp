// Which backend a Linux session's input goes through, and what the log says of it.

#include "platform/linux/backend_choice.h"

#include <gtest/gtest.h>

namespace quillet::platform::linux_desktop {
namespace {

// The facts in each row are the setting, whether the devices can be opened, whether there is an X
// display, and whether the session is Wayland. Without a setting, openable devices win, then an X
// display, then nothing. A known setting wins even where it cannot work, as in {"x11", true,
// false, false}, which stays x11 but raises the level to warning. An unknown one warns and falls
// back to the order without a setting.
TEST(BackendChoice, FollowsTheUsersRightsTheSessionAndTheSetting) {
    const struct {
        const char* name;
        SessionFacts facts;
        InputBackend backend;
        LogLevel level;
        const char* says;
    } cases[] = {
        {"devices open on Wayland", {"", true, true, true}, InputBackend::evdev, LogLevel::info, "kernel's devices"},
        {"devices open on X11", {"", true, true, false}, InputBackend::evdev, LogLevel::info, "can open them"},
        {"devices open, no session", {"", true, false, false}, InputBackend::evdev, LogLevel::info, "/dev/uinput"},
        {"X11 without rights", {"", false, true, false}, InputBackend::x11, LogLevel::info, "cannot open"},
        {"XWayland without rights",
         {"", false, true, true},
         InputBackend::x11,
         LogLevel::warning,
         "only X applications"},
        {"nothing at all", {"", false, false, true}, InputBackend::none, LogLevel::warning, "no X display"},
        {"X11 asked for", {"x11", true, true, false}, InputBackend::x11, LogLevel::info, "QUILLET_INPUT_BACKEND asks"},
        {"X11 asked for without a display",
         {"x11", true, false, false},
         InputBackend::x11,
         LogLevel::warning,
         "passes untouched"},
        {"evdev asked for", {"evdev", true, true, false}, InputBackend::evdev, LogLevel::info, "asks"},
        {"evdev asked for without rights",
         {"evdev", false, true, false},
         InputBackend::evdev,
         LogLevel::warning,
         "passes untouched"},
        {"an unknown name", {"wayland", true, true, true}, InputBackend::evdev, LogLevel::warning, "names no backend"},
        {"an unknown name without rights",
         {"xorg", false, true, false},
         InputBackend::x11,
         LogLevel::warning,
         "QUILLET_INPUT_BACKEND=xorg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BackendChoice choice = choose_input_backend(c.facts);
        EXPECT_EQ(choice.backend, c.backend);
        EXPECT_EQ(choice.level, c.level);
        // The reason is matched by a fragment, so its wording can change around the part that
        // matters.
        EXPECT_NE(choice.reason.find(c.says), std::string::npos) << choice.reason;
    }
}

// The answer needs an X display and no Wayland session. The rights to the devices are granted in
// all four rows, so the differences come from the session alone.
TEST(BackendChoice, OnlyAnX11SessionNamesItsForegroundWindow) {
    EXPECT_TRUE(is_x11_session({"", true, true, false}));
    EXPECT_FALSE(is_x11_session({"", true, true, true})) << "XWayland names only X applications' windows";
    EXPECT_FALSE(is_x11_session({"", true, false, true}));
    EXPECT_FALSE(is_x11_session({"", true, false, false}));
}

} // namespace
} // namespace quillet::platform::linux_desktop
