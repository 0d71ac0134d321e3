// The buttons page beyond clicks, through the window's widgets and dialogs: the four newer actions, the shortcut
// dialog (captured through the recorder and typed), the argument line of a program, the hold and double click of
// each button, the thresholds in the settings, and what the window stored reaching the engine as it expects it.
#include "app/builder/engine_config_builder.h"
#include "app/ui/arguments.h"
#include "app/ui/settings.h"
#include "app/ui/shortcut.h"
#include "common/macro_codes.h"
#include "common/shortcut.h"
#include "engine/core/configuration.h"
#include "tests/app/ui/window_fixture.h"

#include "ui_arguments.h"
#include "ui_settings.h"
#include "ui_shortcut.h"

#include <QLineEdit>
#include <QSpinBox>

namespace {

using namespace widget_test;
using quillet::kExtendedBit;
using quillet::kLeftAltBit;
using quillet::kLeftCtrlBit;
using quillet::kLeftShiftBit;
using quillet::kRightCtrlBit;

#ifdef Q_OS_WIN
// Shortcut texts name this modifier by platform, so the expected texts below are put together from
// this constant.
const QString kWin = QStringLiteral("Win");
#else
const QString kWin = QStringLiteral("Super");
#endif

// Each test prepares the database with SQL, starts the window on it, works the markers and the
// panel as a user would, and then reads the tables back. The helpers keep no state of their own:
// what is open or bound is read from the widgets each time.
class GesturesWindow : public WindowTest {
protected:
    // The base sets up first, then the model file is written, before any test starts the window.
    // Its keyx lines number the keys from 1 in their order: key 1 has code 519, key 2 has 524 and
    // key 3 has 642, which the stored rows below repeat.
    void SetUp() override {
        WindowTest::SetUp();
        write_file("models/m.um", "name=Mouse\nkeyx=105,60,519,Wheel button\nkeyx=9,200,524,Back side\n"
                                  "keyx=105,10,642,Wheel up\n");
    }

    // "Work" (id 1) is shown and owns keymap_1; "Game" (2) and "Notes" (3) are the others; one macro, "wave".
    void three_profiles(const QStringList& more = {}) {
        // keymap_1 is made without the args, keys and target columns that keymap() selects.
        // Reading them back therefore relies on the window having added them.
        QStringList statements{
            "CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, keymap TEXT)",
            "INSERT INTO profiles VALUES(1, 'Work', '', 1, 'keymap_1')",
            "INSERT INTO profiles VALUES(2, 'Game', 'game.exe', 0, '')",
            "INSERT INTO profiles VALUES(3, 'Notes', 'notes.exe', 0, '')",
            "CREATE TABLE keymap_1(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, exe TEXT, "
            "txt TEXT)",
            "CREATE TABLE macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT, data TEXT, script TEXT)",
            "INSERT INTO macros VALUES(1, 'wave', '', '')",
        };
        // The extra statements run after the basic ones, so they can insert into these tables or
        // alter them, and still before the window reads the database.
        run_sql(statements + more);
        start_on_buttons_page();
        ASSERT_EQ(shown_name(), QStringLiteral("Work"));
    }

    // One text per row, its columns joined by '|' and a null written as NULL. A key that only
    // pauses the bindings reads "1|519|13|NULL|NULL|NULL|NULL".
    QStringList keymap() const {
        return rows(QStringLiteral("SELECT id, code, action, exe, args, keys, target FROM keymap_1 ORDER BY id"));
    }
    // Gesture 1 is the hold and 2 the double click; a click's action is in the keymap table
    // instead. The row's id is left out, so the expected rows do not depend on the order in which
    // they were written.
    QStringList gestures() const {
        return rows(QStringLiteral("SELECT profile, key, gesture, code, action, macro, exe, args, keys, target "
                                   "FROM gestures ORDER BY key, gesture"));
    }

    // The same list widget shows the actions, the macros and the profiles in turn, so the helpers
    // that read or click its rows work for all three.
    QListWidget* panel() const { return form.list_keys; }
    bool panel_open() const { return panel()->isVisible(); }

    // An icon does not tell which picture it was made from, so the drawn pixels are compared, both
    // at 22 by 22.
    QStringList marked_items() const {
        const QImage select = QIcon(QStringLiteral(":bg/img/select.png")).pixmap(22, 22).toImage();
        QStringList marked;
        for (int i = 0; i < panel()->count(); ++i) {
            if (panel()->item(i)->icon().pixmap(22, 22).toImage() == select) {
                marked << panel()->item(i)->text();
            }
        }
        return marked;
    }

    void click_item(const QString& text) {
        // Requires exactly one row with this text and prints the rows there are when it is not so.
        // The assertion leaves only this helper; the calling test goes on.
        const QList<QListWidgetItem*> found = panel()->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString() << " in " << item_texts(panel()).join('|').toStdString();
        // Item rectangles are in the coordinates of the viewport, so the click goes to the
        // viewport and not to the list itself.
        QTest::mouseClick(panel()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          panel()->visualItemRect(found.first()).center());
    }

    QPushButton* gesture_button(const char* gesture) const {
        return child<QPushButton>(QStringLiteral("button_gesture_%1").arg(QLatin1String(gesture)).toLatin1());
    }
    void choose_gesture(const char* gesture) {
        ASSERT_NE(gesture_button(gesture), nullptr) << gesture;
        press(gesture_button(gesture));
    }

    // Opens the panel of `number` (closing whatever panel is open first) on the gesture named.
    void open_panel(int number, const char* gesture = "click") {
        // A second click on the marker of an open panel closes it. The panel is closed and opened
        // again even when it already belongs to the wanted key.
        if (panel_open()) {
            click_marker(bound_marker_shown());
        }
        click_marker(number);
        ASSERT_TRUE(panel_open());
        choose_gesture(gesture);
    }
    // Recognises the marker by the yellow in its style sheet and looks at the three keys of the
    // model. It gives 0 when none is yellow.
    int bound_marker_shown() const {
        for (int k = 1; k <= 3; ++k) {
            if (marker(k)->styleSheet().contains(QLatin1String("#FFFF00"))) {
                return k;
            }
        }
        return 0;
    }

    // A missing marks widget and a hidden one both give an empty text. Otherwise it names the
    // bound gestures in order, such as "click hold double".
    QString marks(int number) const {
        const auto* shown = marker(number)->findChild<QWidget*>(QStringLiteral("gesture_marks"));
        return shown != nullptr && shown->isVisible() ? shown->accessibleName() : QString();
    }

    // The typed answer of the shortcut dialog.
    static ModalAnswers::Step type_shortcut(const QString& text) {
        // The step runs later, when the dialog is open, so the text is captured by value and does
        // not depend on the caller's string still existing.
        return on<Shortcut>([text](Shortcut& dialog) {
            dialog.ui->edit_keys->setText(text);
            press(dialog.ui->button_ok);
        });
    }

    void sends(int32_t code) {
        // The function is looked up by name in the loaded library, so nothing checks its type: the
        // cast has to match the exported function exactly.
        const auto send = reinterpret_cast<void (*)(int32_t)>(recorder_library.resolve("fake_send"));
        ASSERT_NE(send, nullptr);
        send(code);
        // The codes come to the dialog through its event loop, as they do from the recorder's own thread.
        QApplication::processEvents();
    }
    int32_t recorder_installed() {
        const auto installed = reinterpret_cast<int32_t (*)()>(recorder_library.resolve("fake_installed"));
        // -1 stands for a missing function, so it matches neither the 1 of an installed hook nor
        // the 0 of a removed one.
        return installed != nullptr ? installed() : -1;
    }
};

TEST_F(GesturesWindow, EachNewerActionIsWrittenAndThePageSaysWhatItDoes) {
    three_profiles();
    struct Case {
        const char* action;
        // The answers to the dialogs the action opens, in order; empty for an action that opens
        // none.
        std::vector<ModalAnswers::Step> steps;
        const char* choose; // a row of the list the action turns the panel into
        QString stored;     // id, code, action, exe, args, keys, target
        QString marked;     // the panel's row for the key afterwards
    };
    // 327700 is 0x50014: the left Ctrl and left Shift bits together with 0x14 for T. The targets 2
    // and 3 are the ids of Game and Notes, not their places in the list.
    const Case cases[] = {
        {"Pause bindings", {}, nullptr, "1|519|13|NULL|NULL|NULL|NULL", "Pause bindings"},
        {"Keyboard shortcut",
         {type_shortcut(QStringLiteral("ctrl + shift + t"))},
         nullptr,
         "1|519|10|NULL|NULL|327700|NULL",
         "Shortcut Ctrl+Shift+T"},
        {"Shift while held: profile P", {}, "Game", "1|519|11|NULL|NULL|NULL|2", "Shift while held: Game"},
        {"Switch to profile P", {}, "Notes", "1|519|12|NULL|NULL|NULL|3", "Switch to profile Notes"},
    };
    // Every case binds the same key, so the row keeps id 1 and each action must clear what the one
    // before it stored. The 327700 of the shortcut is NULL again once the key shifts to Game.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        open_panel(1);
        {
            // Set up before the click, because the dialog opens and is answered while the click is
            // still being handled.
            ModalAnswers answers(c.steps);
            click_item(QLatin1String(c.action));
        }
        if (c.choose != nullptr) {
            // Another profile of the selector's, never the shown one.
            EXPECT_EQ(item_texts(panel()), (QStringList{"Game", "Notes"}));
            // Picking such an action stores nothing yet: the panel stays open as a list of
            // profiles until one is chosen.
            EXPECT_TRUE(panel_open());
            click_item(QLatin1String(c.choose));
        }
        EXPECT_FALSE(panel_open());
        EXPECT_EQ(keymap(), QStringList{c.stored});
        // The expected number is the third field of the stored row, so "1|519|13|..." asks for a
        // load of 13.
        EXPECT_EQ(marker(1)->property("load").toInt(), QString(c.stored).section('|', 2, 2).toInt());
        EXPECT_EQ(marker(1)->toolTip(), QStringLiteral("Wheel button\n") + c.marked);
        // Opens the panel again to read which row is marked, then closes it so that the next case
        // starts from a closed one.
        click_marker(1);
        EXPECT_EQ(marked_items(), QStringList{c.marked});
        click_marker(1);
    }
    // A layer's profile list marks the profile it names.
    open_panel(1);
    // The key still switches to Notes from the last case. The list for shifting marks nothing,
    // although the stored target is a profile it offers.
    click_item(QStringLiteral("Shift while held: profile P"));
    EXPECT_EQ(marked_items(), QStringList());
    click_marker(1);
    // Written behind the window's back, so the window knows of it only after the profile is chosen
    // again.
    run_sql({"UPDATE keymap_1 SET action=11, target=3 WHERE id=1"});
    // Rows: 2 Game, 3 Notes, 4 Work; showing Work again reads what is stored.
    choose_profile_row(4);
    open_panel(1);
    // A bound action's row names its profile instead of the "profile P" of an unbound one, so the
    // text to click has changed.
    click_item(QStringLiteral("Shift while held: Notes"));
    EXPECT_EQ(marked_items(), QStringList{"Notes"});
}

TEST_F(GesturesWindow, ALayerOrSwitchNeedsAnotherProfile) {
    // The profile names no keymap table and none is created here. The count at the end of the test
    // can be read only because the window makes keymap_1 for it.
    run_sql({"CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, keymap TEXT)",
             "INSERT INTO profiles VALUES(1, 'Only', '', 1, '')"});
    start_on_buttons_page();
    for (const char* action : {"Shift while held: profile P", "Switch to profile P"}) {
        open_panel(1);
        std::vector<SeenMessage> seen;
        {
            // Accepts the message and records its title and text in `seen`, which is checked after
            // the dialog has closed.
            ModalAnswers answers({answer_action(true, &seen)});
            click_item(QLatin1String(action));
        }
        ASSERT_EQ(seen.size(), 1u) << action;
        EXPECT_EQ(seen[0].title, QStringLiteral("No other profile"));
        EXPECT_EQ(seen[0].text,
                  QStringLiteral("Add another profile first: this action names a profile other than the shown one."));
        // The refused action leaves the panel as it was and writes no row. In the second round
        // open_panel closes it first.
        EXPECT_TRUE(panel_open()) << action;
        EXPECT_EQ(rows("SELECT count(*) FROM keymap_1"), QStringList{"0"});
    }
}

TEST_F(GesturesWindow, DeletingTheNamedProfileSendsTheButtonsThatNameItBack) {
    // Key 2 shifts to Game while held and key 3 switches to Notes on a double click. With the
    // click bound to Game below, two buttons name Game, one in each table, and one names Notes.
    three_profiles({"CREATE TABLE gestures(id INTEGER PRIMARY KEY NOT NULL, profile INT, key INT, gesture INT, "
                    "code INT, action INT, macro TEXT, exe TEXT, txt TEXT, args TEXT, keys INT, target INT)",
                    "INSERT INTO gestures(profile, key, gesture, code, action, target) VALUES(1, 2, 1, 524, 11, 2)",
                    "INSERT INTO gestures(profile, key, gesture, code, action, target) VALUES(1, 3, 2, 642, 12, 3)"});
    open_panel(1);
    click_item(QStringLiteral("Switch to profile P"));
    click_item(QStringLiteral("Game"));
    ASSERT_EQ(marks(2), QStringLiteral("hold"));
    ASSERT_EQ(marker(2)->toolTip(), QStringLiteral("Back side\nHold: Shift while held: Game"));

    // Rows: 2 Game, 3 Notes, 4 Work.
    std::vector<SeenMessage> seen;
    {
        ModalAnswers answers({answer_action(true, &seen)});
        // The click lands on the row's delete zone, which asks about deleting Game instead of
        // showing it.
        choose_profile_row(2, QComboView::kDeleteZone);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, QStringLiteral("Delete profile 'Game' ?\nButtons of other profiles that shift or switch "
                                           "to it go back to their own job: 2."));
    EXPECT_EQ(shown_name(), QStringLiteral("Work"));
    // The rows that named Game are gone from both tables, not merely emptied. The double click
    // that names Notes is untouched.
    EXPECT_EQ(keymap(), QStringList());
    EXPECT_EQ(gestures(), QStringList{"1|3|2|642|12|NULL|NULL|NULL|NULL|3"});
    for (const int k : {1, 2}) {
        // The markers are refreshed without choosing the profile again: no load, no marks and no
        // longer the white background of a bound key.
        EXPECT_EQ(marker(k)->property("load").toInt(), 0) << k;
        EXPECT_EQ(marks(k), QString()) << k;
        EXPECT_FALSE(marker(k)->styleSheet().startsWith(QLatin1String("QPushButton {background-color: white")));
    }
    EXPECT_EQ(marker(3)->toolTip(), QStringLiteral("Wheel up\nDouble click: Switch to profile Notes"));

    // A profile nothing names is deleted with the plain question.
    seen.clear();
    {
        ModalAnswers answers({answer_action(false, &seen)});
        // Notes moved up to row 2 when Game went. The double click of key 3 still names it, so the
        // question counts 1; the answer here is no.
        choose_profile_row(2, QComboView::kDeleteZone);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, QStringLiteral("Delete profile 'Notes' ?\nButtons of other profiles that shift or switch "
                                           "to it go back to their own job: 1."));
}

TEST_F(GesturesWindow, EachGestureOfAButtonIsPickedFirstAndStoredApart) {
    three_profiles();
    click_marker(1);
    // The panel opens on the click; the key has nothing on any gesture yet.
    ASSERT_TRUE(gesture_button("click")->property("chosen").toBool());
    EXPECT_EQ(gesture_button("click")->text(), QStringLiteral("Click"));
    EXPECT_EQ(gesture_button("hold")->text(), QStringLiteral("Hold"));
    EXPECT_EQ(gesture_button("double")->text(), QStringLiteral("Double"));

    // Choosing a gesture only changes which binding the panel shows and will write. Nothing is
    // stored until a row is clicked.
    choose_gesture("hold");
    EXPECT_TRUE(gesture_button("hold")->property("chosen").toBool());
    EXPECT_FALSE(gesture_button("click")->property("chosen").toBool());
    EXPECT_EQ(marked_items(), QStringList{"Default behavior"});
    EXPECT_EQ(panel()->count(), 14);
    click_item(QStringLiteral("Left button"));
    EXPECT_FALSE(panel_open());
    // Read as profile 1, key 1, gesture 1 (hold), code 519, action 1. Unused keys and target are 0
    // in this table, where keymap_1 has NULL.
    EXPECT_EQ(gestures(), QStringList{"1|1|1|519|1|NULL|NULL|NULL|0|0"});
    EXPECT_EQ(keymap(), QStringList());
    // Nothing on its click, something on its hold: the marker is bound, its click keeps the button's own job.
    EXPECT_EQ(marker(1)->property("load").toInt(), 0);
    // The white background tells that any gesture is bound, while the load property speaks of the
    // click alone and so stays 0.
    EXPECT_TRUE(marker(1)->styleSheet().startsWith(QLatin1String("QPushButton {background-color: white")));
    EXPECT_EQ(marks(1), QStringLiteral("hold"));
    EXPECT_EQ(marker(1)->toolTip(), QStringLiteral("Wheel button\nHold: Left button"));

    // A double click's macro comes from the macro list the panel turns into.
    open_panel(1, "double");
    // "bound" tells which gestures have an action and "chosen" which one the panel is showing. The
    // two are independent: here the hold is bound and the double click chosen.
    EXPECT_TRUE(gesture_button("hold")->property("bound").toBool());
    EXPECT_FALSE(gesture_button("double")->property("bound").toBool());
    click_item(QStringLiteral("Macro"));
    // The chosen gesture has to survive the change to the macro list, or the macro would be stored
    // for the click.
    EXPECT_TRUE(gesture_button("double")->property("chosen").toBool());
    click_item(QStringLiteral("wave"));
    // Picking the macro closed the panel, so it is opened again for the click.
    open_panel(1, "click");
    click_item(QStringLiteral("Right button"));
    EXPECT_EQ(keymap(), QStringList{"1|519|2|NULL|NULL|NULL|NULL"});
    // The click went to keymap_1 and left both rows here alone. The macro is kept by its name, not
    // by its id.
    EXPECT_EQ(gestures(), (QStringList{"1|1|1|519|1|NULL|NULL|NULL|0|0", "1|1|2|519|8|wave|NULL|NULL|0|0"}));
    EXPECT_EQ(marks(1), QStringLiteral("click hold double"));
    EXPECT_EQ(marker(1)->toolTip(),
              QStringLiteral("Wheel button\nClick: Right button\nHold: Left button\nDouble click: Macro: wave"));

    // Each gesture's list marks its own action; a shortcut and a program on a hold keep their values.
    open_panel(1, "double");
    EXPECT_EQ(marked_items(), QStringList{"Macro: wave"});
    choose_gesture("hold");
    EXPECT_EQ(marked_items(), QStringList{"Left button"});
    {
        ModalAnswers answers({type_shortcut(QStringLiteral("Alt+F4"))});
        click_item(QStringLiteral("Keyboard shortcut"));
    }
    // The first row is the hold because the query orders by gesture. The shortcut has replaced the
    // left button there, with the Alt bit and 0x3E for F4.
    EXPECT_EQ(gestures().value(0), QStringLiteral("1|1|1|519|10|NULL|NULL|NULL|%1|0").arg(kLeftAltBit | 0x3E));
    EXPECT_EQ(marker(1)->toolTip(),
              QStringLiteral("Wheel button\nClick: Right button\nHold: Shortcut Alt+F4\nDouble click: Macro: wave"));

    // Default behaviour on a gesture forgets it; the others stay.
    open_panel(1, "hold");
    click_item(QStringLiteral("Default behavior"));
    // The row is deleted, not set to a default action, so a gesture without a row is one that does
    // nothing of its own.
    EXPECT_EQ(gestures(), QStringList{"1|1|2|519|8|wave|NULL|NULL|0|0"});
    EXPECT_EQ(marks(1), QStringLiteral("click double"));
    // Another key, and another profile, have gestures of their own.
    EXPECT_EQ(marks(2), QString());
    // Shows Game, which has no bindings. Its key 1 must drop the marks and the tooltip lines that
    // belong to Work.
    choose_profile_row(2);
    EXPECT_EQ(marks(1), QString());
    EXPECT_EQ(marker(1)->toolTip(), QStringLiteral("Wheel button"));
}

TEST_F(GesturesWindow, AWheelNotchOffersOnlyItsClickUnlessAGestureIsStoredForIt) {
    // The table is read before any gesture has been stored and written to directly later on, so
    // the test makes it up front.
    three_profiles({"CREATE TABLE gestures(id INTEGER PRIMARY KEY NOT NULL, profile INT, key INT, gesture INT, "
                    "code INT, action INT, macro TEXT, exe TEXT, txt TEXT, args TEXT, keys INT, target INT)"});
    const QString why = QStringLiteral("A wheel notch acts at once: it is never held or double-clicked.");
    // Wheel up (key 3) is never held: a hold bound there would never act.
    click_marker(3);
    ASSERT_TRUE(panel_open());
    EXPECT_TRUE(gesture_button("click")->isEnabled());
    for (const char* gesture : {"hold", "double"}) {
        EXPECT_FALSE(gesture_button(gesture)->isEnabled()) << gesture;
        EXPECT_EQ(gesture_button(gesture)->toolTip(), why) << gesture;
    }
    // A press on the disabled button changes nothing and the click stays chosen. The action picked
    // next therefore lands in keymap_1 with code 642, and the gestures table stays empty.
    choose_gesture("hold");
    EXPECT_TRUE(gesture_button("click")->property("chosen").toBool());
    click_item(QStringLiteral("Pause bindings"));
    EXPECT_EQ(gestures(), QStringList());
    EXPECT_EQ(rows("SELECT code, action FROM keymap_1"), QStringList{"642|13"});
    // The button keys (1, 2) offer all three.
    open_panel(2);
    EXPECT_TRUE(gesture_button("hold")->isEnabled());
    EXPECT_TRUE(gesture_button("hold")->toolTip().isEmpty());
    click_marker(2);

    // A double click stored for it by another program can be chosen, and given back.
    run_sql({"INSERT INTO gestures(profile, key, gesture, code, action) VALUES(1, 3, 2, 642, 1)"});
    // Chooses Work again, as the window does not see the inserted row until it reads the profile
    // anew.
    choose_profile_row(4);
    // Only the stored gesture becomes available: the double click can be chosen while the hold,
    // with no row, stays disabled.
    open_panel(3, "double");
    EXPECT_FALSE(gesture_button("hold")->isEnabled());
    ASSERT_TRUE(gesture_button("double")->property("chosen").toBool());
    // Removing the stored action is why the gesture could be chosen at all; the table is empty
    // again afterwards.
    click_item(QStringLiteral("Default behavior"));
    EXPECT_EQ(gestures(), QStringList());
}

TEST_F(GesturesWindow, TheShortcutIsCapturedAsPressedWithoutActingMeanwhile) {
    with_recorder();
    three_profiles({"INSERT INTO keymap_1(id, code, action) VALUES(2, 524, 1)"});
    struct Case {
        const char* what;
        std::vector<int32_t> codes; // what the recorder reports after Capture
        QString shown;              // the field afterwards
        // Whether the hook is still in place just before Cancel. A captured combination, a mouse
        // click and F12 each remove it; only the case without codes leaves it waiting.
        bool hook_left_installed;
        QString state;
    };
    const QString captured = QStringLiteral("Captured. Ok keeps it.");
    // A left modifier is shown without its side and a right one with it: right Ctrl and left Shift
    // with 0x14 read "Right Ctrl+Shift+T". The code 0 is what the recorder sends for F12.
    const Case cases[] = {
        // A pause and the release of the click on Capture come first and say nothing.
        {"right Ctrl with left Shift",
         {static_cast<int32_t>(0x80000010u), 0x1000201, kRightCtrlBit | kLeftShiftBit | 0x14},
         "Right Ctrl+Shift+T",
         false,
         captured},
        {"a key alone", {0x3F}, "F5", false, captured},
        {"Esc, which outside a capture cancels", {0x01}, "Esc", false, captured},
        {"an extended key", {static_cast<int32_t>(kExtendedBit | kLeftAltBit | 0x53)}, "Alt+Delete", false, captured},
        {"Win and a key", {0x400012}, kWin + "+E", false, captured},
        {"nothing yet", {}, "", true, "Press the combination now (10 s left). A mouse click stops the capture."},
        {"a mouse click", {0x204}, "", false, "The capture stopped at a mouse click: nothing changed."},
        {"F12, which ends every recording",
         {0},
         "",
         false,
         "F12 ends every capture, so it cannot be pressed here: type it, for example Ctrl+F12."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_panel(2);
        QString shown;
        QString state;
        bool installed = false;
        bool capture_keeps_the_focus = false;
        {
            // The dialog's values are copied out and compared once it has closed, since its fields
            // are within reach only while this step runs.
            ModalAnswers answers({on<Shortcut>([&](Shortcut& dialog) {
                press(dialog.ui->button_capture);
                // A focused push button takes Space as a press on itself, so the focus has to
                // leave Capture for keys to belong to the combination.
                capture_keeps_the_focus = !dialog.ui->button_capture->hasFocus();
                for (const int32_t code : c.codes) {
                    sends(code);
                }
                shown = dialog.ui->edit_keys->text();
                state = dialog.ui->label_state->text();
                // Read before Cancel is pressed, because Cancel ends a running capture and removes
                // the hook.
                installed = recorder_installed() == 1;
                press(dialog.ui->button_cancel);
            })});
            click_item(QStringLiteral("Keyboard shortcut"));
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(installed, c.hook_left_installed);
        EXPECT_TRUE(capture_keeps_the_focus);
        // Cancel ends a capture still running; nothing was written.
        EXPECT_EQ(recorder_installed(), 0);
        EXPECT_EQ(keymap(), QStringList{"2|524|1|NULL|NULL|NULL|NULL"});
    }

    // A captured combination is what Ok stores; codes after the capture ended change nothing.
    open_panel(2);
    {
        ModalAnswers answers({on<Shortcut>([&](Shortcut& dialog) {
            // The first combination ends the capture. Its release, the same code with 0x1000000
            // added, and the later T must not replace it, so Ctrl and 0x2E for C are what is
            // stored.
            press(dialog.ui->button_capture);
            sends(kLeftCtrlBit | 0x2E);
            sends(0x1000000 | kLeftCtrlBit | 0x2E);
            sends(0x14);
            press(dialog.ui->button_ok);
        })});
        click_item(QStringLiteral("Keyboard shortcut"));
    }
    EXPECT_EQ(keymap(), QStringList{QStringLiteral("2|524|10|NULL|NULL|%1|NULL").arg(kLeftCtrlBit | 0x2E)});
    EXPECT_EQ(marker(2)->toolTip(), QStringLiteral("Back side\nShortcut Ctrl+C"));
}

TEST_F(GesturesWindow, TheShortcutIsTypedAndEveryMistakeNamesItsCause) {
    three_profiles();
    struct Attempt {
        const char* typed;
        QString problem; // empty: accepted
    };
    // Ordered so that the accepted text comes last: each mistake leaves the dialog open for the
    // next attempt, and only success closes it.
    const Attempt attempts[] = {
        {"", "Type a combination, for example Ctrl+Shift+T, or press Capture."},
        {"Ctrl+Shift", "A shortcut needs one key besides Ctrl, Shift, Alt and " + kWin + ", for example Ctrl+Shift+T."},
        {"Ctrl+Shfit+T", "\"Shfit\" is no key this program knows."},
        {"Ctrl+A+B", "A shortcut has one key besides the modifiers: \"B\" is a second one."},
        {"rctrl+page down", ""},
    };
    open_panel(1);
    QStringList states;
    {
        ModalAnswers answers({on<Shortcut>([&](Shortcut& dialog) {
            for (const Attempt& attempt : attempts) {
                dialog.ui->edit_keys->setText(QString::fromUtf8(attempt.typed));
                // Enter in the field is Ok, as in every dialog.
                QTest::keyClick(dialog.ui->edit_keys, Qt::Key_Return);
                // Leaves the step once a text was accepted. No message is noted for it, so
                // `states` holds one entry for each mistake.
                if (!dialog.isVisible()) {
                    return;
                }
                states << dialog.ui->label_state->text();
                EXPECT_TRUE(dialog.ui->label_state->property("problem").toBool()) << attempt.typed;
            }
            // Reached only when no attempt was accepted. It closes the dialog, so a failure is
            // reported instead of leaving it open.
            press(dialog.ui->button_cancel);
        })});
        click_item(QStringLiteral("Keyboard shortcut"));
    }
    QStringList problems;
    for (const Attempt& attempt : attempts) {
        if (!attempt.problem.isEmpty()) {
            problems << attempt.problem;
        }
    }
    // Comparing the whole lists checks the wording and the order, and also that no mistake was
    // accepted early.
    EXPECT_EQ(states, problems);
    EXPECT_EQ(keymap(),
              QStringList{QStringLiteral("1|519|10|NULL|NULL|%1|NULL").arg(kRightCtrlBit | kExtendedBit | 0x51)});
    EXPECT_EQ(marker(1)->toolTip(), QStringLiteral("Wheel button\nShortcut Right Ctrl+Page Down"));
}

TEST_F(GesturesWindow, EnterAcceptsEscCancelsAndTheDialogShowsWhatIsBound) {
    // The newer columns are added by hand here, because the shortcut has to be in the table before
    // the window first reads it.
    three_profiles({QStringLiteral("INSERT INTO keymap_1(id, code, action) VALUES(3, 642, 10)"),
                    QStringLiteral("ALTER TABLE keymap_1 ADD COLUMN args TEXT"),
                    QStringLiteral("ALTER TABLE keymap_1 ADD COLUMN keys INT"),
                    QStringLiteral("ALTER TABLE keymap_1 ADD COLUMN target INT"),
                    QStringLiteral("UPDATE keymap_1 SET keys=%1 WHERE id=3").arg(kRightCtrlBit | 0x1C)});
    // The cancel comes first, so that the second round still finds Right Ctrl+Enter. The other way
    // round the field and the row's text would already have changed.
    for (const bool accept : {false, true}) {
        open_panel(3);
        QString shown;
        qreal blur = 0;
        {
            ModalAnswers answers({on<Shortcut>([&](Shortcut& dialog) {
                shown = dialog.ui->edit_keys->text();
                // The window is blurred only while the dialog is open, so the radius is read
                // inside the step, 5 here, and again after it, 0.
                blur = blur_radius();
                dialog.ui->edit_keys->setText(QStringLiteral("Shift+F1"));
                QTest::keyClick(dialog.ui->edit_keys, accept ? Qt::Key_Return : Qt::Key_Escape);
            })});
            click_item(QStringLiteral("Shortcut Right Ctrl+Enter"));
        }
        EXPECT_EQ(blur, 5.0);
        EXPECT_EQ(blur_radius(), 0.0);
        // Accepting finishes the choice and closes the panel; cancelling returns to the open
        // panel.
        EXPECT_EQ(panel_open(), !accept);
        // The cancelled change left the stored combination.
        EXPECT_EQ(shown, QStringLiteral("Right Ctrl+Enter"));
        // Accepting stores left Shift with 0x3B for F1. After the cancel the right Ctrl with 0x1C
        // for Enter is still there.
        EXPECT_EQ(rows("SELECT keys FROM keymap_1 WHERE id=3"),
                  QStringList{QString::number(accept ? kLeftShiftBit | 0x3B : kRightCtrlBit | 0x1C)});
        if (!accept) {
            click_marker(3);
        }
    }
}

TEST_F(GesturesWindow, TheProgramsArgumentLineIsAskedAfterTheChooserAndChangedWithoutIt) {
    three_profiles();
    QTemporaryDir programs;
    ASSERT_TRUE(programs.isValid());
    const QString first = programs.filePath(QStringLiteral("editor"));
    const QString second = programs.filePath(QStringLiteral("viewer"));
    make_file(first);
    make_file(second);

    // A new binding: the chooser, then the line.
    open_panel(2);
    QString program_shown;
    // Starts with a text the dialog would not show, so the empty line found afterwards was really
    // read from the field.
    QString line_shown = QStringLiteral("unset");
    {
        // The answers are used in order: the file chooser opens first and the argument dialog
        // follows once a program has been picked.
        ModalAnswers answers(
            {choose_file(programs.path(), QStringLiteral("editor")), on<Arguments>([&](Arguments& dialog) {
                 program_shown = dialog.ui->label_program->toolTip();
                 line_shown = dialog.ui->edit_args->text();
                 dialog.ui->edit_args->setText(QStringLiteral("--new-window 'my notes.txt'"));
                 press(dialog.ui->button_ok);
             })});
        click_item(QStringLiteral("Run application"));
    }
    EXPECT_EQ(program_shown, QDir::toNativeSeparators(first));
    EXPECT_EQ(line_shown, QString());
    // The database keeps the path with forward slashes, while the tooltip shows it with the
    // platform's own separators. The line is stored as typed, quotes included.
    EXPECT_EQ(keymap(), QStringList{QStringLiteral("2|524|6|%1|--new-window 'my notes.txt'|NULL|NULL").arg(first)});

    // A bound program: the line straight away; a cancel keeps both.
    for (const bool keep : {false, true}) {
        open_panel(2);
        {
            ModalAnswers answers({on<Arguments>([&](Arguments& dialog) {
                line_shown = dialog.ui->edit_args->text();
                dialog.ui->edit_args->setText(QStringLiteral("-r"));
                press(keep ? dialog.ui->button_ok : dialog.ui->button_cancel);
            })});
            click_item(QStringLiteral("Run application: editor"));
        }
        // What is stored shows: a cancel kept it.
        EXPECT_EQ(line_shown, QStringLiteral("--new-window 'my notes.txt'"));
        // Both values are given to one arg call, so they are filled in together and a percent sign
        // in the path could not be taken for a placeholder.
        EXPECT_EQ(keymap(), QStringList{QStringLiteral("2|524|6|%1|%2|NULL|NULL")
                                            .arg(first, keep ? QStringLiteral("-r")
                                                             : QStringLiteral("--new-window 'my notes.txt'"))})
            << keep;
        if (!keep) {
            click_marker(2);
        }
    }

    // Another program from the dialog keeps the line; an emptied line runs it without arguments.
    open_panel(2);
    {
        // Three answers for one click: the button in the argument dialog opens the chooser, the
        // chooser picks the viewer, and the argument dialog is then answered with the new program
        // in its label.
        ModalAnswers answers({press_button_opening("button_change"), choose_file(programs.path(), "viewer"),
                              on<Arguments>([&](Arguments& dialog) {
                                  program_shown = dialog.ui->label_program->toolTip();
                                  dialog.ui->edit_args->clear();
                                  press(dialog.ui->button_ok);
                              })});
        click_item(QStringLiteral("Run application: editor"));
    }
    EXPECT_EQ(program_shown, QDir::toNativeSeparators(second));
    // A cleared line is stored as an empty text, which shows as nothing between the two bars, and
    // not as NULL.
    EXPECT_EQ(keymap(), QStringList{QStringLiteral("2|524|6|%1||NULL|NULL").arg(second)});

    // A double click runs a program of its own, with its own line, in the gestures table.
    open_panel(2, "double");
    {
        ModalAnswers answers(
            {choose_file(programs.path(), QStringLiteral("editor")), on<Arguments>([&](Arguments& dialog) {
                 dialog.ui->edit_args->setText(QStringLiteral("--last"));
                 press(dialog.ui->button_ok);
             })});
        click_item(QStringLiteral("Run application"));
    }
    // Profile 1, key 2, gesture 2, with a program and a line of its own. The click's row checked
    // next still names the viewer with its empty line.
    EXPECT_EQ(gestures(), QStringList{QStringLiteral("1|2|2|524|6|NULL|%1|--last|0|0").arg(first)});
    EXPECT_EQ(keymap(), QStringList{QStringLiteral("2|524|6|%1||NULL|NULL").arg(second)});
}

TEST_F(GesturesWindow, TheThresholdsAreSettingsStoredWithTheConfiguration) {
    three_profiles();
    struct Opening {
        int hold; // set before saving; 0: cancel
        int double_click;
        int hold_shown;
        int double_shown;
    };
    // Each opening must show what the last saved one stored. The third cancels after setting 1000,
    // so the fourth still shows 600 and 300; that one saves the upper limit for the hold and the
    // lower one for the double click.
    const Opening openings[] = {
        // Unchanged: nothing is written, an older database stays as it was.
        {400, 250, 400, 250},
        {600, 300, 400, 250},
        {0, 0, 600, 300},
        {5000, 50, 600, 300},
    };
    for (const Opening& o : openings) {
        int hold_shown = 0;
        int double_shown = 0;
        {
            ModalAnswers answers({on<Settings>([&](Settings& settings) {
                hold_shown = settings.ui->spin_hold->value();
                double_shown = settings.ui->spin_double->value();
                if (o.hold == 0) {
                    // Changes the value before cancelling, so the next opening can tell a
                    // discarded change from one that was kept.
                    settings.ui->spin_hold->setValue(1000);
                    press(settings.ui->button_cancel);
                    return;
                }
                settings.ui->spin_hold->setValue(o.hold);
                settings.ui->spin_double->setValue(o.double_click);
                press(settings.ui->button_save);
            })});
            window->on_settings();
        }
        EXPECT_EQ(hold_shown, o.hold_shown) << o.hold;
        EXPECT_EQ(double_shown, o.double_shown) << o.hold;
        // Only the first opening has 400. Saving the values as shown must not even create the
        // options table.
        if (o.hold == 400) {
            EXPECT_EQ(rows("SELECT name FROM sqlite_master WHERE name='options'"), QStringList());
        }
    }
    EXPECT_EQ(rows("SELECT id, name, value FROM options ORDER BY id"),
              (QStringList{"1|hold_ms|5000", "2|double_ms|50"}));
    // Nothing lets a value outside the store's range be typed.
    Settings& settings = *window->findChild<Settings*>();
    EXPECT_EQ(settings.ui->spin_hold->minimum(), 50);
    EXPECT_EQ(settings.ui->spin_hold->maximum(), 5000);
    EXPECT_EQ(settings.ui->spin_double->minimum(), 50);
    EXPECT_EQ(settings.ui->spin_double->maximum(), 5000);
}

TEST_F(GesturesWindow, WhatTheWindowStoresReachesTheEngineAsItExpects) {
    three_profiles();
    QTemporaryDir programs;
    ASSERT_TRUE(programs.isValid());
    const QString tool = programs.filePath(QStringLiteral("tool"));
    make_file(tool);
    // Work: the wheel button sends Ctrl+Shift+T on a click and shifts to Game while held; the side button pauses on
    // a double click; the wheel-up button runs a program with a line. Game: the side button switches to Notes.
    open_panel(1);
    {
        // All bindings are made through the widgets and none by SQL, so the check at the end
        // covers the whole way from the click to the engine's configuration.
        ModalAnswers answers({type_shortcut(QStringLiteral("Ctrl+Shift+T"))});
        click_item(QStringLiteral("Keyboard shortcut"));
    }
    open_panel(1, "hold");
    click_item(QStringLiteral("Shift while held: profile P"));
    click_item(QStringLiteral("Game"));
    open_panel(2, "double");
    click_item(QStringLiteral("Pause bindings"));
    open_panel(3);
    {
        ModalAnswers answers(
            {choose_file(programs.path(), QStringLiteral("tool")), on<Arguments>([](Arguments& dialog) {
                 dialog.ui->edit_args->setText(QStringLiteral("-c 'echo hi'"));
                 press(dialog.ui->button_ok);
             })});
        click_item(QStringLiteral("Run application"));
    }
    // Shows Game, so the switch picked next belongs to that profile. Work keeps its double click
    // on the same key.
    choose_profile_row(2);
    open_panel(2);
    click_item(QStringLiteral("Switch to profile P"));
    click_item(QStringLiteral("Notes"));
    {
        ModalAnswers answers({on<Settings>([](Settings& settings) {
            // Only the hold is changed; the double click must reach the engine with its default of
            // 250.
            settings.ui->spin_hold->setValue(650);
            press(settings.ui->button_save);
        })});
        window->on_settings();
    }

    // Reads the database through a connection of its own, so the configuration is built from what
    // was stored and not from what the window remembers.
    const TestConnection connection(database_file());
    profile_node* block = nullptr;
    quillet::builder::EngineExtension extension;
    ASSERT_TRUE(quillet::builder::build_engine_config(connection.db(), block, extension));
    // The configuration is a copy that has to stand on its own: the block is freed on the next
    // line, and everything below reads only the copy.
    const quillet::engine::Configuration config = quillet::engine::copy_configuration(block, extension.record());
    quillet::builder::free_engine_config(block);

    using quillet::EngineAction;
    using quillet::engine::Gesture;
    EXPECT_EQ(config.hold_ms, 650u);
    EXPECT_EQ(config.double_ms, 250u);
    EXPECT_TRUE(config.beyond_clicks);
    ASSERT_EQ(config.profiles.size(), 3u);
    // An unknown code gives an empty button, so a missing binding fails the expectations below
    // instead of stopping the test with a bad access.
    const auto button = [](const quillet::engine::Profile& profile, uint32_t code) {
        for (const quillet::engine::Button& b : profile.buttons) {
            if (b.code == code) {
                return b;
            }
        }
        return quillet::engine::Button{};
    };
    const auto binding = [](const quillet::engine::Profile& profile, const quillet::engine::Button& b, Gesture g) {
        // A button holds, for each gesture, a place in its profile's list of bindings, and -1 when
        // the gesture is not bound. The sign is checked before it is used as an index.
        const int place = b.action_of(g);
        return place >= 0 ? profile.bindings[static_cast<std::size_t>(place)] : quillet::engine::Binding{};
    };
    // Profiles by id: Work 0, Game 1, Notes 2.
    const quillet::engine::Profile& work = config.profiles[0];
    const quillet::engine::Button wheel = button(work, 519);
    const quillet::engine::Binding shortcut = binding(work, wheel, Gesture::click);
    // The engine has no shortcut action of its own: a shortcut arrives as a macro whose steps come
    // from shortcut_steps.
    EXPECT_EQ(shortcut.action, static_cast<int32_t>(EngineAction::play_macro));
    const auto steps = quillet::shortcut_steps(kLeftCtrlBit | kLeftShiftBit | 0x14);
    // The size is asserted first, since the two lines after it index the steps.
    ASSERT_EQ(shortcut.steps.size(), 2u);
    EXPECT_EQ(shortcut.steps[0].code, steps[0]);
    EXPECT_EQ(shortcut.steps[1].code, steps[1]);
    const quillet::engine::Binding layer = binding(work, wheel, Gesture::hold);
    EXPECT_EQ(layer.action, static_cast<int32_t>(EngineAction::shift_while_held));
    // Profiles are named by their place here and no longer by id: Game has id 2 in the table and
    // place 1 in the configuration, Notes id 3 and place 2.
    EXPECT_EQ(layer.target_profile, 1);
    EXPECT_EQ(wheel.action_of(Gesture::double_click), -1);
    const quillet::engine::Button side = button(work, 524);
    // A button with only a double click is still in the profile, and its click reports -1, so it
    // has no action of the program's.
    EXPECT_EQ(side.action_of(Gesture::click), -1);
    EXPECT_EQ(binding(work, side, Gesture::double_click).action, static_cast<int32_t>(EngineAction::pause_bindings));
    const quillet::engine::Binding program = binding(work, button(work, 642), Gesture::click);
    EXPECT_EQ(program.action, static_cast<int32_t>(EngineAction::run_program));
    EXPECT_EQ(program.target_path, tool.toStdU16String());
    // The line arrives whole, with its quotes, not split into separate arguments.
    EXPECT_EQ(program.arguments, u"-c 'echo hi'");
    const quillet::engine::Profile& game = config.profiles[1];
    const quillet::engine::Binding to_notes = binding(game, button(game, 524), Gesture::click);
    EXPECT_EQ(to_notes.action, static_cast<int32_t>(EngineAction::switch_profile));
    EXPECT_EQ(to_notes.target_profile, 2);
    // Notes is only named by others, yet it has to be in the list, or the switch from Game would
    // point at a place that does not exist.
    EXPECT_TRUE(config.profiles[2].bindings.empty());
}

} // namespace
