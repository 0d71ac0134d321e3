// The program asks for Qt's native Wayland platform on a Wayland session, for its own start only, and never
// overrides the user's choice.

#include "app/ui/native_wayland_start.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

namespace {

TEST(NativeWaylandStart, AsksForWaylandOnAWaylandSessionUnlessThePlatformIsChosen) {
    const struct {
        const char* wayland_display; // null: unset
        const char* chosen;          // null: unset
        const char* during_start;    // null: unset
    } cases[] = {
        {"wayland-0", nullptr, "wayland;xcb"}, {nullptr, nullptr, nullptr}, {"", nullptr, nullptr},
        {"wayland-0", "xcb", "xcb"},           {"wayland-0", "", ""},       {nullptr, "offscreen", "offscreen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.wayland_display ? c.wayland_display : "(unset)") + " / " +
                     (c.chosen ? c.chosen : "(unset)"));
        c.wayland_display ? qputenv("WAYLAND_DISPLAY", c.wayland_display) : qunsetenv("WAYLAND_DISPLAY");
        c.chosen ? qputenv("QT_QPA_PLATFORM", c.chosen) : qunsetenv("QT_QPA_PLATFORM");
        NativeWaylandStart start;
        EXPECT_EQ(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"), c.during_start != nullptr);
        if (c.during_start != nullptr) {
            EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(c.during_start));
        }
        start.restore_environment();
        EXPECT_EQ(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"), c.chosen != nullptr)
            << "a program started later would inherit the choice";
        if (c.chosen != nullptr) {
            EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(c.chosen));
        }
    }
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("QT_QPA_PLATFORM");
}

} // namespace
