// Shows the main window on each page and every dialog of the program on a real X display and saves each as the
// screen shows it: screenshot_gallery OUTPUT_DIR. Run from a program folder (scripts/screenshots.sh does that).
#include "app/controllers/backup_controller.h"
#include "app/ui/action.h"
#include "app/ui/arguments.h"
#include "app/ui/file_choosers.h"
#include "app/ui/focus_style.h"
#include "app/ui/macro.h"
#include "app/ui/profile.h"
#include "app/ui/program_folder.h"
#include "app/ui/raster_only_start.h"
#include "app/ui/script.h"
#include "app/ui/settings.h"
#include "app/ui/shortcut.h"
#include "app/ui/tavo.h"
#include "app/ui/text.h"
#include "tests/app/ui/fake_session_probe.h"

#include "ui_script.h"
#include "ui_shortcut.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLibrary>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTextStream>
#include <QToolTip>

#include <functional>

namespace {

QString output_dir;
int failures = 0;

void settle(int ms = 400) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

void save_screen_rect(const QString& name, const QRect& rect) {
    const QPixmap shot =
        QGuiApplication::primaryScreen()->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height());
    const QString path = output_dir + QLatin1Char('/') + name + QStringLiteral(".png");
    if (shot.isNull() || !shot.save(path)) {
        QTextStream(stderr) << "cannot grab " << name << "\n";
        ++failures;
        return;
    }
    QTextStream(stdout) << path << "\n";
}

// Shows `dialog` over the blurred window, as its caller's exec() would, and saves the window with it.
void grab_dialog(Tavo& window, QDialog& dialog, const QString& name) {
    window.set_blur(5.0);
    dialog.show();
    settle();
    save_screen_rect(name, dialog.frameGeometry());
    save_screen_rect(name + QStringLiteral("_over_window"), window.frameGeometry());
    dialog.hide();
    window.set_blur(0.0);
    settle(100);
}

// Lets a script test that runs off the GUI thread come to its end.
void wait_for_test(Script& script) {
    QElapsedTimer timer;
    timer.start();
    while (!script.ui->button_check->isEnabled() && timer.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    // Drawn as the program draws; the environment is left as it is, nothing is started from here.
    RasterOnlyStart raster_only;
    QApplication app(argc, argv);
    QApplication::setStyle(new FocusStyle);
    if (argc != 2) {
        QTextStream(stderr) << "usage: screenshot_gallery OUTPUT_DIR\n";
        return 2;
    }
    output_dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(output_dir);

    Tavo window;
    if (window.startup_failure() != 0) {
        QTextStream(stderr) << "the window did not start: " << window.startup_failure() << "\n";
        return 1;
    }
    window.move(40, 40);
    window.show();
    settle(800);

    window.on_home_setup();
    settle();
    save_screen_rect(QStringLiteral("page_home"), window.frameGeometry());

    window.on_buttons_setup();
    settle();
    save_screen_rect(QStringLiteral("page_buttons"), window.frameGeometry());
    auto* first_marker = window.findChild<QPushButton*>(QStringLiteral("b_set_1"));
    if (first_marker != nullptr && first_marker->isVisible()) {
        QTest::mousePress(first_marker, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QTest::mouseRelease(first_marker, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        settle();
        save_screen_rect(QStringLiteral("page_buttons_action_list"), window.frameGeometry());
        // The same marker's hold, a switch of profile, and the profiles a switch may name.
        if (auto* hold = window.findChild<QPushButton*>(QStringLiteral("button_gesture_hold"))) {
            QTest::mousePress(hold, Qt::LeftButton);
            QTest::mouseRelease(hold, Qt::LeftButton);
            settle();
            save_screen_rect(QStringLiteral("page_buttons_hold"), window.frameGeometry());
        }
        auto* panel = window.findChild<QListWidget*>(QStringLiteral("list_keys"));
        for (QListWidgetItem* item : panel->findItems(QStringLiteral("*"), Qt::MatchWildcard)) {
            if (item->data(Qt::UserRole).toInt() == 1012) {
                window.on_key_action(item);
                break;
            }
        }
        settle();
        save_screen_rect(QStringLiteral("page_buttons_profiles"), window.frameGeometry());
        // A side button's click sends a shortcut; its marker's tooltip lists every gesture it has.
        QTest::mousePress(first_marker, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QTest::mouseRelease(first_marker, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        if (auto* side = window.findChild<QPushButton*>(QStringLiteral("b_set_8"))) {
            QTest::mousePress(side, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
            QTest::mouseRelease(side, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
            settle();
            save_screen_rect(QStringLiteral("page_buttons_shortcut"), window.frameGeometry());
            QTest::mousePress(side, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
            QTest::mouseRelease(side, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        }
        if (auto* marked = window.findChild<QPushButton*>(QStringLiteral("b_set_1"))) {
            QToolTip::showText(marked->mapToGlobal(QPoint(15, 32)), marked->toolTip(), marked);
            settle();
            save_screen_rect(QStringLiteral("page_buttons_tooltip"), window.frameGeometry());
            QToolTip::hideText();
        }
    }

    window.on_macros_setup();
    settle();
    auto* macros = window.findChild<QListWidget*>(QStringLiteral("list_macros"));
    if (macros->count() > 0) {
        macros->setCurrentRow(0);
        settle();
    }
    save_screen_rect(QStringLiteral("page_macros"), window.frameGeometry());
    // A recorded macro's steps and a script macro's lines, as the user picks each.
    for (int row = 0; row < macros->count(); ++row) {
        macros->setCurrentRow(row);
        settle();
        const bool script = !macros->item(row)->data(Qt::UserRole + 2).toString().isEmpty();
        save_screen_rect(script ? QStringLiteral("page_macros_script") : QStringLiteral("page_macros_recorded"),
                         window.frameGeometry());
    }
    // A recorded macro with a pause selected, to be mended, and its try counting down.
    for (int row = 0; row < macros->count(); ++row) {
        if (!macros->item(row)->data(Qt::UserRole + 2).toString().isEmpty()) {
            continue;
        }
        macros->setCurrentRow(row);
        auto* steps = window.findChild<QListWidget*>(QStringLiteral("list_macros_data"));
        steps->setCurrentRow(1);
        settle();
        save_screen_rect(QStringLiteral("page_macros_pause_selected"), window.frameGeometry());
        window.findChild<QPushButton*>(QStringLiteral("button_play_macro"))->click();
        settle();
        save_screen_rect(QStringLiteral("page_macros_play_countdown"), window.frameGeometry());
        // Ends with the window's next trip to the tray; here with the page shown again.
        settle(3500);
        save_screen_rect(QStringLiteral("page_macros_played"), window.frameGeometry());
        break;
    }

    window.on_home_setup();
    auto* profiles = window.findChild<QComboBox*>(QStringLiteral("combo_profile"));
    profiles->showPopup();
    settle();
    save_screen_rect(QStringLiteral("profile_selector_open"), window.frameGeometry());
    profiles->hidePopup();
    settle(100);

    {
        Action question(&window, window.tr("Confirm action!"),
                        window.tr("Delete profile ") + QStringLiteral("'Notes' ?"), 1);
        grab_dialog(window, question, QStringLiteral("dialog_action_question"));
    }
    {
        Action hint(&window, window.tr("Hint!"),
                    window.tr("To autostart the program, please set option \nin the settings. To apply modified "
                              "settings, \nminimize the program to tray by clicking on the cross."),
                    0);
        grab_dialog(window, hint, QStringLiteral("dialog_action_message"));
    }
    {
        // A backup that failed, with its cause under the result, as the window says it.
        quillet::store::BackupFault fault;
        fault.kind = quillet::store::BackupFault::Kind::exists;
        fault.path = QStringLiteral("/home/user/quillet-backup.tavo");
        Action failed(&window, window.tr("Backup failed"),
                      window.tr("Backup result:") + window.tr("error") + QLatin1Char('\n') +
                          quillet::controllers::BackupController::cause_text(fault),
                      0);
        grab_dialog(window, failed, QStringLiteral("dialog_backup_failed"));
    }
    {
        const QString config = QDir::toNativeSeparators(running_program_folder() + QStringLiteral("/config/"));
        Action replaced(&window, window.tr("Configuration file replaced"),
                        window
                            .tr("Another program replaced the configuration file %1.\n\nLoad the new file? \"No\" "
                                "keeps the configuration shown here and saves it over the new one. The one not "
                                "chosen is kept as %2.")
                            .arg(config + QStringLiteral("db.sqlite"), config + QStringLiteral("db.bak")),
                        1);
        grab_dialog(window, replaced, QStringLiteral("dialog_action_database_replaced"));
    }
    {
        Text text(&window, QStringLiteral("Best regards,\nthe Velkor team"));
        grab_dialog(window, text, QStringLiteral("dialog_text"));
    }
    {
        Profile add(&window);
        grab_dialog(window, add, QStringLiteral("dialog_profile_new"));
    }
    {
        Profile edit(QStringLiteral("Notes"), QStringLiteral("notepad.exe"), 0, &window);
        grab_dialog(window, edit, QStringLiteral("dialog_profile_edit"));
    }
    {
        Profile name(window.tr("Create macro"), window.tr("Create macro"), &window);
        grab_dialog(window, name, QStringLiteral("dialog_macro_name"));
    }
    {
        // The chooser for a program to run, as the platform offers it (on Linux every file of /usr/bin).
        QFileDialog chooser(&window, window.tr("Select software"));
        set_up_program_chooser(chooser, QString());
        chooser.resize(700, 450);
        grab_dialog(window, chooser, QStringLiteral("dialog_choose_program"));
    }
    if (auto* settings = window.findChild<Settings*>()) {
        settings->show_gesture_times(400, 250);
        grab_dialog(window, *settings, QStringLiteral("dialog_settings"));
    }
    {
        Shortcut shortcut(&window, 0x50014);
        grab_dialog(window, shortcut, QStringLiteral("dialog_shortcut"));
        shortcut.ui->edit_keys->setText(QStringLiteral("Ctrl+Shfit+T"));
        shortcut.on_ok();
        grab_dialog(window, shortcut, QStringLiteral("dialog_shortcut_problem"));
        // Capturing through the program's own recorder, which holds the keyboard and the pointer meanwhile.
        shortcut.ui->edit_keys->clear();
        shortcut.show();
        shortcut.on_capture();
        grab_dialog(window, shortcut, QStringLiteral("dialog_shortcut_capturing"));
        shortcut.on_cancel();
    }
    {
        Arguments arguments(&window, QStringLiteral("/usr/bin/xterm"), QStringLiteral("-e top"));
        grab_dialog(window, arguments, QStringLiteral("dialog_arguments"));
    }
    // The engine the window loaded, asked for its script check as the window asks it.
    QLibrary engine(program_library_path(running_program_folder(), QStringLiteral("engine")));
    const auto check = reinterpret_cast<quillet::CheckScriptFn>(engine.resolve("check_script"));
    {
        // Before any script has found the system's Python, so naming a missing one leaves none.
        qputenv("QUILLET_PYTHON", "/nonexistent/python3.11");
        Script script(&window, QStringLiteral("print('hello from a script')\n"), check);
        script.on_check();
        wait_for_test(script);
        qunsetenv("QUILLET_PYTHON");
        grab_dialog(window, script, QStringLiteral("dialog_script_no_python"));
    }
    {
        Script script(&window, QStringLiteral("import time\nprint('hello from a script')\n"), check);
        grab_dialog(window, script, QStringLiteral("dialog_script"));
        script.on_check();
        wait_for_test(script);
        grab_dialog(window, script, QStringLiteral("dialog_script_tested"));
    }
    {
        // A script that fails: its traceback's last lines under the result.
        const auto check_ex = reinterpret_cast<quillet::CheckScriptExFn>(engine.resolve("check_script_ex"));
        Script script(&window, QStringLiteral("values = {'a': 1}\nprint(values['b'])\n"), check, check_ex);
        script.on_check();
        wait_for_test(script);
        grab_dialog(window, script, QStringLiteral("dialog_script_failed"));
    }
    {
        // Pictured while its five seconds run.
        Script script(&window, QStringLiteral("import time\ntime.sleep(5)\n"), check);
        script.on_check();
        grab_dialog(window, script, QStringLiteral("dialog_script_running"));
        wait_for_test(script);
    }
    {
        Macro record(record_callback, reinterpret_cast<intptr_t>(&window), &window);
        grab_dialog(window, record, QStringLiteral("dialog_record"));
    }
    {
        // Counting down: no recording was started from the macros page, so the start code empties nothing; the
        // recorder's hooks go with the dialog.
        Macro record(record_callback, reinterpret_cast<intptr_t>(&window), &window);
        record.on_record();
        for (int tick = 0; tick < 4; ++tick) {
            record.on_timeout();
        }
        grab_dialog(window, record, QStringLiteral("dialog_record_counting"));
    }
    {
        // The notices of the desktop on the first page, on made-up sessions: the rights and GNOME's extension
        // missing, then the rights asked for and granted; a desktop that names nothing; then none again.
        using quillet::platform::ForegroundReport;
        window.on_home_setup();
        auto* missing = widget_test::FakeSessionProbe::wayland(true, ForegroundReport::gnome_extension_off);
        window.set_session_probe(std::unique_ptr<quillet::controllers::SessionProbe>(missing));
        window.show_session_notices();
        settle();
        save_screen_rect(QStringLiteral("page_home_notices"), window.frameGeometry());
        if (auto* grant = window.findChild<QPushButton*>(QStringLiteral("button_notice_input_rights"))) {
            QTest::mousePress(grant, Qt::LeftButton);
            QElapsedTimer timer;
            timer.start();
            while (grant->isVisible() && timer.elapsed() < 10000) {
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            }
            settle();
            save_screen_rect(QStringLiteral("page_home_notices_granted"), window.frameGeometry());
        }
        window.set_session_probe(std::unique_ptr<quillet::controllers::SessionProbe>(
            widget_test::FakeSessionProbe::wayland(false, ForegroundReport::none, "Weird")));
        window.show_session_notices();
        settle();
        save_screen_rect(QStringLiteral("page_home_no_foreground"), window.frameGeometry());
        window.set_session_probe(std::unique_ptr<quillet::controllers::SessionProbe>(
            widget_test::FakeSessionProbe::wayland(false, ForegroundReport::process)));
        window.show_session_notices();
        settle(100);
    }
    {
        // Switched to the other language while the action panel is open: the panel, the selector's rows and the
        // chooser follow at once.
        auto* settings = window.findChild<Settings*>();
        const bool russian = settings != nullptr && settings->findChild<QComboBox*>()->currentIndex() == 0;
        window.load_translation(russian ? QStringLiteral("eng") : QStringLiteral("rus"));
        window.on_buttons_setup();
        settle();
        // The first marker's panel is open from its own picture above.
        if (first_marker != nullptr && first_marker->isVisible()) {
            save_screen_rect(QStringLiteral("language_switched_action_list"), window.frameGeometry());
        }
        profiles->showPopup();
        settle();
        save_screen_rect(QStringLiteral("language_switched"), window.frameGeometry());
        profiles->hidePopup();
        settle(100);
        QFileDialog chooser(&window, window.tr("Select software"));
        set_up_program_chooser(chooser, QString());
        chooser.resize(700, 450);
        grab_dialog(window, chooser, QStringLiteral("language_switched_chooser"));
    }
    return failures == 0 ? 0 : 1;
}
