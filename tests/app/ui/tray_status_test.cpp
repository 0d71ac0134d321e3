// The tray as the user reads it and the window's close as the user meets it: Esc does what the cross does, a
// desktop without a tray keeps the window in the taskbar, and the tray icon tells whether the bindings are live,
// under which profile, and pauses and resumes them. The engine here takes the extension and tells notices.
#include "app/ui/settings.h"
#include "common/engine_extension.h"
#include "tests/app/ui/window_fixture.h"
#include "ui_settings.h"

#include <QMenu>
#include <QSystemTrayIcon>

#include <gmock/gmock.h>

namespace {

using namespace widget_test;

// The recording engine with the extension is started through start_engine_ex. Actions 5 and 1
// stored in SetUp both come out as 2, here without any macro steps.
const QString kBlock = QStringLiteral("start_engine_ex [ current 519:2] [notepad.exe 642:2]");

// SetUp leaves the window unstarted, so that a test can first change what the start sees, such as
// tray_available. The settings file names the language, which makes the texts English whatever the
// desktop speaks.
class TrayStatus : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        write_file("models/test.um", "name=Test mouse\nkeyx=10,20,519,Middle\nkeyx=40,20,642,Wheel\n");
        write_file("config/tavo.ini", "eng\nTest mouse\n2\n");
        run_sql({
            "CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, keymap TEXT)",
            "INSERT INTO profiles VALUES(1, 'Desktop', '', 1, 'keymap_1')",
            "INSERT INTO profiles VALUES(2, 'Notes', 'notepad.exe', 0, 'keymap_2')",
            "CREATE TABLE keymap_1(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, exe TEXT, "
            "txt TEXT)",
            "INSERT INTO keymap_1(id, code, action) VALUES(1, 519, 5)",
            "CREATE TABLE keymap_2(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, exe TEXT, "
            "txt TEXT)",
            "INSERT INTO keymap_2(id, code, action) VALUES(2, 642, 1)",
        });
        // The extension is needed for engine_tell(), which plays the engine's notices to the
        // window.
        with_engine(true);
        with_translations();
    }

    QSystemTrayIcon* tray_icon() const { return window->findChild<QSystemTrayIcon*>(); }
    // Counts places without the separators, so moving a separator does not shift them. A place
    // past the end gives null. The menu is read anew on each call, so no action pointer is kept
    // across a change of the menu.
    QAction* menu_item(int place) const {
        QList<QAction*> items;
        for (QAction* action : tray_icon()->contextMenu()->actions()) {
            if (!action->isSeparator()) {
                items << action;
            }
        }
        return items.value(place);
    }
    QAction* show_item() const { return menu_item(0); }
    QAction* pause_item() const { return menu_item(1); }

    QString tooltip() const { return tray_icon()->toolTip(); }

    // Sent straight to the window, whatever has the focus. The key press on the profile selector
    // in the test below covers the other way, where a child widget gets the key first.
    void press_escape() {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &escape);
    }
};

TEST_F(TrayStatus, EscDoesWhatTheCrossDoes) {
    start();
    // Drops the calls made by the start, so that the comparison below holds the effect of Esc
    // alone.
    engine_calls();
    press_escape();
    EXPECT_FALSE(window->isVisible()) << "to the tray, the program still runs";
    EXPECT_EQ(engine_calls(), "stop_engine\n" + kBlock + "\n");
    window->on_restore();
    // The same with the focus in a selector, which takes no other key.
    form.combo_profile->setFocus();
    QTest::keyClick(form.combo_profile, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(TrayStatus, WithoutATrayTheCrossMinimisesSaysWhyOnceAndATrayLaterTakesTheWindowAgain) {
    // The window asks through a function that reads this member at the time of the question, so
    // the change made later in this test takes effect without a restart.
    tray_available = false;
    start();
    engine_calls();
    std::vector<SeenMessage> seen;
    {
        ModalAnswers answers({answer_action(true, &seen)});
        window->on_min();
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, QStringLiteral("No system tray"));
    EXPECT_THAT(seen[0].text.toStdString(), ::testing::HasSubstr("stays in the taskbar"));
    // Qt counts a minimised window as visible. Together with the next check this tells minimised
    // from hidden, which would leave the user no way back without a tray.
    EXPECT_TRUE(window->isVisible()) << "in the taskbar, so the user can bring it back";
    EXPECT_TRUE(window->isMinimized());
    EXPECT_EQ(engine_calls(), "stop_engine\n" + kBlock + "\n") << "the bindings work while it is minimised";

    // Brought back from the taskbar: the user edits, the engine stops.
    window->setWindowState(Qt::WindowNoState);
    // Nothing but the window's state was changed, with no call to on_restore(), so the stop comes
    // from the window noticing that change.
    EXPECT_EQ(engine_calls(), QStringLiteral("stop_engine\n"));
    EXPECT_EQ(tooltip(), QStringLiteral("quillet: bindings off while the window is open"));

    // Said once a run: Esc minimises again without a word.
    {
        // No answer is prepared, as no message is expected this time.
        ModalAnswers none({});
        press_escape();
    }
    EXPECT_TRUE(window->isMinimized());
    EXPECT_EQ(engine_calls(), "stop_engine\n" + kBlock + "\n");

    // A tray came meanwhile: its icon brings the window back, and the cross sends it there again.
    tray_available = true;
    // The window still counts as visible here, so the click has to look at the minimised state as
    // well; going by visibility alone, it would hide the window instead of bringing it back.
    window->icon_action(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(engine_calls(), QStringLiteral("stop_engine\n"));
    // The same call that minimised the window above now hides it, because the tray is asked for
    // again each time.
    window->on_min();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(engine_calls(), "stop_engine\n" + kBlock + "\n");
}

TEST_F(TrayStatus, TheTooltipNamesTheStateAndTheActiveProfile) {
    start();
    EXPECT_EQ(tooltip(), QStringLiteral("quillet: bindings off while the window is open"));
    EXPECT_FALSE(pause_item()->isEnabled()) << "nothing to pause while the window is open";
    window->on_min();
    // No profile is named until the engine has told which one is active.
    EXPECT_EQ(tooltip(), QStringLiteral("quillet: bindings on"));
    EXPECT_TRUE(pause_item()->isEnabled());
    EXPECT_FALSE(pause_item()->isChecked());
    // The value is a place in the list of profiles counted from 0, not a database id: 0 is
    // 'Desktop' with id 1, and 1 is 'Notes' with id 2.
    engine_tell(QUILLET_NOTICE_ACTIVE_PROFILE, 0);
    EXPECT_EQ(tooltip(), QStringLiteral("quillet: bindings on, profile Desktop"));
    engine_tell(QUILLET_NOTICE_ACTIVE_PROFILE, 1);
    EXPECT_EQ(tooltip(), QStringLiteral("quillet: bindings on, profile Notes"));
    // A "Pause bindings" button of the user's.
    engine_tell(QUILLET_NOTICE_PAUSED, 1);
    EXPECT_EQ(tooltip(), QStringLiteral("quillet: bindings paused"));
    // The check mark follows the engine's notice too, not just clicks on the entry.
    EXPECT_TRUE(pause_item()->isChecked());
    engine_tell(QUILLET_NOTICE_PAUSED, 0);
    // The profile was remembered through the pause: 'Notes' is back without a second notice about
    // it.
    EXPECT_EQ(tooltip(), QStringLiteral("quillet: bindings on, profile Notes"));
    EXPECT_FALSE(pause_item()->isChecked());
    window->load_translation(QStringLiteral("rus"));
    EXPECT_EQ(tooltip(), QStringLiteral("quillet: привязки включены, профиль Notes"));
}

TEST_F(TrayStatus, PauseStopsTheEngineAndResumeStartsItOnWhatIsStoredNow) {
    start();
    window->on_min();
    engine_tell(QUILLET_NOTICE_ACTIVE_PROFILE, 0);
    engine_calls();
    pause_item()->trigger();
    EXPECT_EQ(engine_calls(), QStringLiteral("stop_engine\n"));
    EXPECT_TRUE(pause_item()->isChecked());
    EXPECT_EQ(tooltip(), QStringLiteral("quillet: bindings paused"));
    EXPECT_FALSE(window->isVisible()) << "pausing leaves the window in the tray";

    // Changed while paused, so the resume must read the database again: action 6 turns 519:2 into
    // 519:1 in the next block.
    run_sql({"UPDATE keymap_1 SET action=6, exe='/usr/bin/xterm'"});
    pause_item()->trigger();
    // Resuming takes the same path as going to the tray, with a stop first, though pausing had
    // already stopped the engine.
    EXPECT_EQ(engine_calls(), QStringLiteral("stop_engine\nstart_engine_ex [ current 519:1] [notepad.exe 642:2]\n"));
    EXPECT_FALSE(pause_item()->isChecked());
    // The 'Desktop' told before the pause is forgotten at a new start; the name returns with the
    // engine's next notice.
    EXPECT_EQ(tooltip(), QStringLiteral("quillet: bindings on"));

    // A button paused them; unchecking starts the engine again, which starts unpaused.
    engine_tell(QUILLET_NOTICE_PAUSED, 1);
    // The notice has checked the entry, so this trigger unchecks it and counts as a resume.
    // Without the check mark it would pause instead.
    pause_item()->trigger();
    EXPECT_EQ(engine_calls(), QStringLiteral("stop_engine\nstart_engine_ex [ current 519:1] [notepad.exe 642:2]\n"));
    EXPECT_EQ(tooltip(), QStringLiteral("quillet: bindings on"));
}

TEST_F(TrayStatus, ShowBringsTheWindowBackFromTheTrayAndWhilePaused) {
    start();
    window->on_min();
    pause_item()->trigger();
    engine_calls();
    show_item()->trigger();
    EXPECT_TRUE(window->isVisible());
    // Showing the window stops the engine even after a pause has done so.
    EXPECT_EQ(engine_calls(), QStringLiteral("stop_engine\n"));
    // Opening the window ends the pause as a state: the entry is unchecked and disabled, so the
    // next trip to the tray does not begin paused.
    EXPECT_FALSE(pause_item()->isChecked());
    EXPECT_FALSE(pause_item()->isEnabled());
    show_item()->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(engine_calls(), QString()) << "already shown: nothing changes";
}

TEST_F(TrayStatus, TheProfileNoticesSwitchIsSavedAsTheFileSFourthLine) {
    start();
    // Starting leaves a file of three lines as it is; the fourth is added by saving the settings.
    ASSERT_EQ(read_file("config/tavo.ini"), QByteArray("eng\nTest mouse\n2\n"));
    {
        // The dialog blocks on_settings(), so the steps to take in it are handed over beforehand
        // and run while it is open. A missing fourth line reads as off, and the box's text changes
        // with its state before anything is saved.
        ModalAnswers answers({on<Settings>([](Settings& settings) {
            EXPECT_EQ(settings.ui->check_notices->text(), QStringLiteral("Disabled"));
            settings.ui->check_notices->setChecked(true);
            EXPECT_EQ(settings.ui->check_notices->text(), QStringLiteral("Enabled"));
            press(settings.ui->button_save);
        })});
        window->on_settings();
    }
    // The first three lines must come through the save unchanged, with the switch appended as 1.
    EXPECT_EQ(read_file("config/tavo.ini"), QByteArray("eng\nTest mouse\n2\n1\n"));
}

} // namespace
