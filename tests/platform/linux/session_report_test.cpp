// What the window is told of a session, as a table over the facts the backend's choices go by: the rights are
// missing only where the kernel's devices would carry the input, and the foreground is named as the library's
// source will name it.

#include "platform/linux/session_report.h"

#include <gtest/gtest.h>

#include <ostream>

namespace quillet::platform::linux_desktop {
namespace {

// Each row pairs the facts of a session with the foreground facts of the same desktop and holds
// the two answers expected of session_report. The builder functions fill those facts, and one
// parameterised test runs every row and compares the report. Both fact structs carry wayland and
// x_display and nothing ties them together, so a new row must give the two the same values.
struct Row {
    const char* what;
    SessionFacts session;
    wayland::ForegroundFacts foreground;
    bool rights_missing;
    ForegroundReport named;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Row's namespace;
// without it a failing row is printed as raw bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.what; }

SessionFacts session(bool wayland, bool x_display, bool evdev_usable, const char* forced = "") {
    SessionFacts facts;
    facts.wayland = wayland;
    facts.x_display = x_display;
    facts.evdev_usable = evdev_usable;
    facts.forced = forced;
    return facts;
}

wayland::ForegroundFacts desktop(const char* name, bool wayland, bool x_display) {
    wayland::ForegroundFacts facts;
    facts.current_desktop = name;
    facts.wayland = wayland;
    facts.x_display = x_display;
    return facts;
}

// The shell is on the bus in both variants, so the extension alone decides between process and
// gnome_extension_off.
wayland::ForegroundFacts gnome(bool extension_on) {
    wayland::ForegroundFacts facts = desktop("ubuntu:GNOME", true, true);
    facts.gnome_shell_on_bus = true;
    facts.gnome_extension_on = extension_on;
    return facts;
}

// The flag picks the desktop's name too, so name and facts agree. Foreign toplevels are there
// either way: alone they give app_id_only, and the IPC beside them gives process.
wayland::ForegroundFacts wlroots(bool sway_ipc) {
    wayland::ForegroundFacts facts = desktop(sway_ipc ? "sway" : "labwc", true, false);
    facts.foreign_toplevels = true;
    facts.sway_ipc = sway_ipc;
    return facts;
}

class SessionReportTable : public ::testing::TestWithParam<Row> {};

TEST_P(SessionReportTable, TellsWhatTheEngineWillDo) {
    const Row& row = GetParam();
    const SessionReport report = session_report(row.session, row.foreground);
    EXPECT_EQ(report.input_rights_missing, row.rights_missing);
    EXPECT_EQ(report.foreground, row.named);
    // The name has to come through as it was given, a compound one such as "ubuntu:GNOME"
    // included.
    EXPECT_EQ(report.desktop, row.foreground.current_desktop);
}

// KDE without the rights stands here twice with the same facts: unforced the rights are missing,
// with "x11" forced they are not. Test names may hold only letters, digits and underscores, so
// rows are named by index, and a row put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Rows, SessionReportTable,
    ::testing::Values(
        Row{"X11 without the rights: the X server serves, nothing is missing", session(false, true, false),
            desktop("XFCE", false, true), false, ForegroundReport::process},
        Row{"X11 with the rights", session(false, true, true), desktop("XFCE", false, true), false,
            ForegroundReport::process},
        Row{"GNOME on Wayland without the rights, extension on", session(true, true, false), gnome(true), true,
            ForegroundReport::process},
        Row{"GNOME on Wayland with the rights, extension off", session(true, true, true), gnome(false), false,
            ForegroundReport::gnome_extension_off},
        Row{"KDE on Wayland without the rights", session(true, true, false), desktop("KDE", true, true), true,
            ForegroundReport::process},
        Row{"Sway with its IPC", session(true, false, true), wlroots(true), false, ForegroundReport::process},
        Row{"labwc names app_ids only", session(true, false, true), wlroots(false), false,
            ForegroundReport::app_id_only},
        Row{"an unknown Wayland desktop names nothing", session(true, true, true), desktop("Weird", true, true), false,
            ForegroundReport::none},
        Row{"the X11 backend forced on Wayland: the user chose, no rights asked for", session(true, true, false, "x11"),
            desktop("KDE", true, true), false, ForegroundReport::process},
        Row{"the kernel's devices forced on Wayland without the rights", session(true, true, false, "evdev"),
            desktop("KDE", true, true), true, ForegroundReport::process},
        Row{"neither Wayland nor X: nothing names the application", session(false, false, false),
            desktop("", false, false), false, ForegroundReport::none}),
    [](const ::testing::TestParamInfo<Row>& info) { return "row" + std::to_string(info.index); });

} // namespace
} // namespace quillet::platform::linux_desktop
