// What the tray tells through a run of the engine: its tooltip, the pause item, and the notice near the tray when
// another profile becomes active.
#include "app/controllers/tray_controller.h"
#include "common/engine_extension.h"

#include <gtest/gtest.h>

namespace {

using quillet::controllers::TrayController;
using Bindings = TrayController::Bindings;

struct Told {
    const char* tooltip;
    bool checked;
    bool enabled;
};

// Compares the three visible parts of the tray in one go; the step's name goes into the failure
// text, since many steps share this helper.
void expect(const TrayController& tray, const Told& told, const char* when) {
    EXPECT_EQ(tray.tooltip().toStdString(), told.tooltip) << when;
    EXPECT_EQ(tray.pause_checked(), told.checked) << when;
    EXPECT_EQ(tray.pause_enabled(), told.enabled) << when;
}

// Walks one controller through its states in order, so each step builds on the one before. A
// profile value is an index into the names given to engine_started: with Desktop and Notes, 1 is
// Notes, -1 is none, and 7 lies past the end and is treated like none.
TEST(TrayController, EachStateTellsWhetherTheBindingsAreLive) {
    TrayController tray;
    expect(tray, {"quillet: bindings off while the window is open", false, false}, "at start");
    tray.engine_started({"Desktop", "Notes"});
    expect(tray, {"quillet: bindings on", false, true}, "started, before the engine named a profile");
    // The last argument concerns the returned text; with false the tooltip still follows the
    // engine.
    tray.take_notice(QUILLET_NOTICE_ACTIVE_PROFILE, 1, false);
    expect(tray, {"quillet: bindings on, profile Notes", false, true}, "the engine named one");
    tray.take_notice(QUILLET_NOTICE_ACTIVE_PROFILE, -1, false);
    expect(tray, {"quillet: bindings on, no profile", false, true}, "none in force");
    tray.take_notice(QUILLET_NOTICE_ACTIVE_PROFILE, 7, false);
    expect(tray, {"quillet: bindings on, no profile", false, true}, "a place beyond the block names none");
    tray.take_notice(QUILLET_NOTICE_PAUSED, 1, false);
    expect(tray, {"quillet: bindings paused", true, true}, "a button paused them");
    // The value 0 is read by the kind of notice: here it ends the pause, in the next call it is
    // the index of the first name, Desktop.
    tray.take_notice(QUILLET_NOTICE_PAUSED, 0, false);
    tray.take_notice(QUILLET_NOTICE_ACTIVE_PROFILE, 0, false);
    expect(tray, {"quillet: bindings on, profile Desktop", false, true}, "the button let them act again");
    tray.set_bindings(Bindings::paused);
    expect(tray, {"quillet: bindings paused", true, true}, "paused from the menu");
    tray.set_bindings(Bindings::no_engine);
    expect(tray, {"quillet: bindings off, the engine library is not loaded", false, false}, "no engine");
    tray.set_bindings(Bindings::not_built);
    expect(tray, {"quillet: bindings off, the configuration could not be read", false, false}, "not built");
}

TEST(TrayController, ANoticeTellsOnlyAChangeAndOnlyWhenWanted) {
    TrayController tray;
    tray.engine_started({"Desktop", "Notes"});
    EXPECT_EQ(tray.take_notice(QUILLET_NOTICE_ACTIVE_PROFILE, 0, true), QString()) << "the first names the start";
    EXPECT_EQ(tray.take_notice(QUILLET_NOTICE_ACTIVE_PROFILE, 1, true), QStringLiteral("Profile Notes is active"));
    EXPECT_EQ(tray.take_notice(QUILLET_NOTICE_ACTIVE_PROFILE, 1, true), QString()) << "no change";
    EXPECT_EQ(tray.take_notice(QUILLET_NOTICE_ACTIVE_PROFILE, 0, false), QString()) << "not wanted";
    EXPECT_EQ(tray.take_notice(QUILLET_NOTICE_ACTIVE_PROFILE, -1, true), QStringLiteral("No profile is active"));
    // A pause is told by the tooltip and the menu item, so no text comes back even when notices
    // are wanted.
    EXPECT_EQ(tray.take_notice(QUILLET_NOTICE_PAUSED, 1, true), QString());
}

// A pause set by hand differs from one the engine reported. In the first test a pause notice of 0
// ends the reported pause, but here the same notice must leave the menu's pause alone, or a notice
// queued before the stop would show the bindings as on after the run has ended.
TEST(TrayController, WordFromAStoppedRunChangesNothing) {
    TrayController tray;
    tray.engine_started({"Desktop"});
    tray.set_bindings(Bindings::paused);
    EXPECT_EQ(tray.take_notice(QUILLET_NOTICE_ACTIVE_PROFILE, 0, true), QString());
    tray.take_notice(QUILLET_NOTICE_PAUSED, 0, true);
    expect(tray, {"quillet: bindings paused", true, true}, "paused from the menu, a late notice after");
    // While editing, a late pause notice must not check or enable the pause item either.
    tray.set_bindings(Bindings::editing);
    tray.take_notice(QUILLET_NOTICE_PAUSED, 1, true);
    expect(tray, {"quillet: bindings off while the window is open", false, false}, "shown, a late notice after");
}

} // namespace
