/*
 * Builds the main window and joins its pages to the engine and the tray. The constructor opens the
 * database, reads the settings and fills the form; finish_start makes the engine, settings dialog
 * and tray icon, after the first paint or sooner when something needs them. From then on the
 * window alternates between editing, with the engine stopped, and running, with the bindings
 * handed over. tray_state records which of these holds, and show_tray_status puts it on the icon.
 * A replaced database file leads to a queued question, after which the lists may be filled again.
 */
#include "app/ui/tavo.h"

#include "app/controllers/startup_failure.h"
#include "app/store/database_file.h"
#include "app/store/options_store.h"
#include "app/translation/interface_language.h"
#include "app/ui/action.h"
#include "app/ui/model_selector.h"
#include "app/ui/notice_panel.h"
#include "app/ui/program_folder.h"
#include "app/ui/settings.h"
#include "app/ui/tray_icon.h"
#include "app/ui/window_background.h"
#include "ui_tavo.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QGraphicsBlurEffect>
#include <QIcon>
#include <QLibraryInfo>
#include <QListWidgetItem>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QUrl>

using quillet::controllers::EngineController;
using quillet::controllers::StartupFailure;

namespace {

const char* const kSiteAddress = "https://www.velkor.example/";
constexpr int kWindowCornerRadius = 10;

const char* const kSelectedPageLabel = "QLabel {font: 14px;border-bottom: 2px solid white;}";
const char* const kOtherPageLabel = "QLabel {font: 14px;border: 0px;}";

} // namespace

// Q_INIT_RESOURCE declares a function of the global namespace, so it cannot be used inside the
// unnamed namespace above. The warm-up thread calls this function as well.
void init_pictures() { Q_INIT_RESOURCE(pictures); }

Tavo::Tavo() : Tavo(running_program_folder()) {}

Tavo::Tavo(const QString& program_folder)
    : Tavo(quillet::store::choose_folders(quillet::store::read_folder_facts(program_folder),
                                          quillet::store::kThisDesktop)) {}

// Without a check from the caller, the config folder is taken as this copy's own.
Tavo::Tavo(const quillet::store::ProgramFolders& folders) : Tavo(folders, [] { return true; }) {}

// buttons_page gets lambdas that reach profiles_page, while profiles_page is itself given
// buttons_page. The lambdas must therefore not run before both members are built.
Tavo::Tavo(const quillet::store::ProgramFolders& folders, const std::function<bool()>& config_is_ours)
    : QDialog(nullptr), ui(new Ui::MainDialog), blur(new QGraphicsBlurEffect(this)), dialogs(this, blur),
      session(folders), settings(folders.config, engine),
      engine_handover(session.db(), engine,
                      [this](int32_t notice, int32_t value) { take_engine_notice(notice, value); }),
      models(folders.program), macros(session.db()), bindings(session.db(), macros.list()),
      profiles(session.db(), bindings.shown()), backup(session.db(), folders.config),
      replaced_database(session.db(), folders.config),
      buttons_page(
          *ui, dialogs, models, bindings, [this] { profiles_page.show(0); }, [this] { on_button(); }, folders.program),
      profiles_page(*ui, dialogs, profiles, buttons_page),
      macros_page(*ui, dialogs, macros, folders.program, record_callback, reinterpret_cast<intptr_t>(this)),
      session_probe(std::make_unique<quillet::controllers::DesktopSessionProbe>(folders.program)) {
    // Comes before setupUi, because the form reads its pictures while it is being built.
    init_pictures();
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    ui->setupUi(this);
    ui->list_keys->hide();
    ui->text_action->hide();
    connect_macro_editing();
    // Installed on the application, not on the window, so that eventFilter also sees presses on
    // the page labels, which are objects of their own.
    qApp->installEventFilter(this);

    // A refusal returns before session.open, so the database of a refused folder is not opened
    // here. The form exists by then, but its lists stay empty.
    if (!config_is_ours()) {
        config_refused_ = true;
        return;
    }
    startup_exit_code = session.open();
    if (startup_exit_code != 0) {
        return;
    }
    // The handler keeps this window's address, which is why the destructor has to clear it.
    quillet::store::set_database_replaced_handler([this] { queue_replaced_database_question(); });
    // A write refused because the file was replaced has the question say why.
    dialogs.set_store_failure_explained([this] { return replaced_database.replaced(); });
    // Read before the next two calls, which take the stored model and language from it.
    settings.read();
    fill_model_selector(ui->combo_model, models.files(), models.load(settings.model()));
    load_translation(settings.language());
    if (!buttons_page.show_model_home()) {
        startup_exit_code = StartupFailure::kNoModel;
        return;
    }
    shape_window();
    // The window's own, on the taskbar from its first frame; the tray shows it too.
    setWindowIcon(QIcon(QStringLiteral(":bg/img/logo.png")));
    fill_profiles(-1);
    fill_macros(-1);
}

// Does its work once, whoever calls first: the timer queued by the first paint, a page change,
// minimising, a hidden start, the script editor or the settings. After a start-up failure it does
// nothing, so settings_dialog and tray stay null and their users check for that.
void Tavo::finish_start() {
    if (start_finished_ || startup_exit_code != 0) {
        return;
    }
    // Set before the work, so a call that arrives while the work runs returns at once.
    start_finished_ = true;
    // The selectors' lists are only seen once opened.
    install_combo_view(ui->combo_model);
    install_combo_view(ui->combo_profile);
    buttons_page.show_model_markers();
    engine.load(program_library_path(session.program_folder(), QStringLiteral("engine")));
    settings_dialog = new Settings(this);
    settings_dialog->init(settings.language(), settings.autostart_exists() ? 1 : 0);
    settings_dialog->init_notices(settings.profile_notices());
    tray = new TrayIcon(this);
    connect(tray, &TrayIcon::activated, this, &Tavo::icon_action);
    connect(tray, &TrayIcon::show_chosen, this, [this] {
        // A window already on screen only comes to the front. on_restore is for one that is hidden
        // or minimised, as it also takes the bindings back from the engine.
        if (isVisible() && !isMinimized()) {
            activateWindow();
            raise();
        } else {
            on_restore();
        }
    });
    connect(tray, &TrayIcon::pause_chosen, this, &Tavo::pause_bindings);
    connect(tray, &TrayIcon::quit_chosen, this, &Tavo::on_close);
    // The state may have been set before the icon existed, so it is shown now.
    show_tray_status();
}

Tavo::~Tavo() {
    // Closing the database may find the file replaced, with no window left to ask.
    quillet::store::set_database_replaced_handler({});
    // The filter dereferences the form, which goes before the base class stops seeing events.
    qApp->removeEventFilter(this);
    // The dialog is also a child of this window. Deleting a child removes it from its parent's
    // list, so the base class does not delete it a second time.
    delete settings_dialog;
    delete ui;
}

void Tavo::show_start_hint() {
    if (!settings.take_start_hint()) {
        return;
    }
    Action hint(this, tr("Hint!"),
                tr("To autostart the program, please set option \nin the settings. To apply modified settings, "
                   "\nminimize the program to tray by clicking on the cross."),
                0);
    exec_blurred(hint);
}

void Tavo::set_session_probe(std::unique_ptr<quillet::controllers::SessionProbe> probe) {
    // The panel was built on the old probe, so it goes before the assignment below destroys that
    // probe. The next show_session_notices builds a panel on the new one.
    delete notice_panel;
    notice_panel = nullptr;
    session_probe = std::move(probe);
}

void Tavo::show_session_notices() {
    // The panel is made at the first call and then kept; what the user was already told is read
    // from the database at each call.
    if (notice_panel == nullptr) {
        notice_panel = new NoticePanel(ui->page_0, *session_probe,
                                       [this] { quillet::store::write_no_foreground_told(session.db()); });
        // Left of the mouse on the first page, where nothing else is.
        notice_panel->setGeometry(14, 10, 214, 410);
    }
    notice_panel->show_notices(quillet::store::read_no_foreground_told(session.db()));
}

void Tavo::show_startup_failure() {
    // The database comes before the settings at start, so a failure there finds them not read yet.
    if (translator.isEmpty()) {
        settings.read();
        load_translation(settings.language());
    }
    dialogs.tell(tr("quillet cannot start"), StartupFailure::text(startup_exit_code, session));
}

void Tavo::load_translation(const QString& code) {
    // Both old translators leave the application before their contents are loaded anew. At the
    // first call they are still empty and there is nothing to remove.
    for (QTranslator* loaded : {&translator, &qt_translator}) {
        if (!loaded->isEmpty()) {
            QCoreApplication::removeTranslator(loaded);
        }
    }
    const QString lang_folder = session.program_folder() + QLatin1String("/lang");
    // If this load fails, no program translator is installed and the texts appear as written in
    // the source.
    if (translator.load(quillet::translation::program_translation_name(code), lang_folder)) {
        QCoreApplication::installTranslator(&translator);
    }
    if (quillet::translation::load_qt_translation(qt_translator, code, lang_folder,
                                                  QLibraryInfo::location(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qt_translator);
    }
    // Texts are looked up at the moment they are set, so this and every retranslate below must
    // come after both translators are installed.
    ui->retranslateUi(this);
    // The tray menu and the lists live outside the form, so a language change would otherwise leave them in the
    // old language.
    if (tray != nullptr) {
        tray->retranslate();
        show_tray_status();
    }
    profiles_page.retranslate();
    buttons_page.retranslate();
    macros_page.retranslate();
    if (settings_dialog != nullptr) {
        settings_dialog->retranslate();
    }
    if (notice_panel != nullptr) {
        notice_panel->retranslate();
    }
}

void Tavo::fill_profiles(int select_id) { profiles_page.fill(select_id); }

void Tavo::fill_macros(int select_id) { macros_page.fill(select_id); }

void Tavo::add_record_event(int code) { macros_page.take_code(code); }

int Tavo::exec_blurred(QDialog& dialog) { return dialogs.exec_blurred(dialog); }

void Tavo::set_blur(qreal radius) { dialogs.set_blur(radius); }

void Tavo::shape_window() {
    // The form is drawn for one size: a tiling compositor (sway) floats a window that says so instead of stretching
    // it over the screen.
    setFixedSize(size());
    setMask(rounded_mask(size(), kWindowCornerRadius));
    // A new QGraphicsBlurEffect starts with a radius of 5, so it is set to 0 before it is
    // attached; otherwise the window would appear blurred from its first frame.
    set_blur(0.0);
    setGraphicsEffect(blur);
}

void Tavo::show_page(int page) {
    // The buttons page's markers come with the rest of the start.
    finish_start();
    ui->tab_page_holder->setCurrentIndex(page);
    QLabel* const labels[] = {ui->label_page1, ui->label_page2, ui->label_page3};
    // The position in labels is the page number, so exactly one label gets the underline for pages
    // 0 to 2.
    for (int i = 0; i < 3; ++i) {
        labels[i]->setStyleSheet(QLatin1String(i == page ? kSelectedPageLabel : kOtherPageLabel));
    }
}

void Tavo::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // Child widgets paint after their parent, so the picture lies over the dialog's own background
    // and under all controls.
    QPainter(this).drawImage(0, 0, window_background());
}

void Tavo::on_home_setup() { show_page(0); }

void Tavo::on_buttons_setup() { show_page(1); }

void Tavo::on_macros_setup() { show_page(2); }

void Tavo::on_url() { QDesktopServices::openUrl(QUrl(QLatin1String(kSiteAddress), QUrl::TolerantMode)); }

// Receives the events of the application's objects, not just the window's. It watches and does not
// consume them itself: a press that changes the page still goes on to its label, unless the base
// class decides otherwise.
bool Tavo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::Paint && !finish_queued) {
        // Queued, the rest of the start runs once this frame has gone to the screen.
        finish_queued = true;
        QTimer::singleShot(0, this, &Tavo::finish_start);
    }
    drag.handle_event(this, ui->label_info, watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == ui->label_page1) {
            show_page(0);
        } else if (watched == ui->label_page2) {
            show_page(1);
        } else if (watched == ui->label_page3) {
            show_page(2);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The tray: the engine runs while the window sits there.

void Tavo::icon_action(QSystemTrayIcon::ActivationReason reason) {
    // A right click opens the tray menu, which reports through its own signals; this and a middle
    // click must not toggle the window.
    if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick) {
        return;
    }
    // A window left minimised for want of a tray, when a tray came later, is in the tray as far as the user sees.
    if (isVisible() && !isMinimized()) {
        on_min();
    } else {
        on_restore();
    }
}

void Tavo::on_restore() {
    // Cleared first, because show_from_tray changes the window state and changeEvent would
    // otherwise take the engine back a second time.
    minimised_without_tray = false;
    // The engine is stopped before the window appears, so editing starts with no bindings running.
    engine_handover.take_back();
    tray_state.set_bindings(quillet::controllers::TrayController::Bindings::editing);
    show_tray_status();
    show_from_tray();
    // Another program may have replaced the database file while the window was away.
    if (replaced_database.replaced()) {
        queue_replaced_database_question();
    }
}

void Tavo::show_from_tray() {
    // Replaces the whole state, which clears the minimised flag that on_min set; with show() alone
    // the window would come back minimised.
    setWindowState(Qt::WindowActive);
    show();
}

void Tavo::on_close() {
    // Set before close(), which for a visible dialog calls reject(); without it the window would
    // go to the tray instead of closing.
    quitting = true;
    close();
    // Closing a window that sits hidden in the tray does not count as closing the last window, so the loop is
    // ended here; otherwise Quit would leave the program running without a window.
    QCoreApplication::quit();
}

// QDialog sends both Esc and the closing of a visible window here. Unless on_close has set
// quitting, either one only puts the window away and starts the engine.
void Tavo::reject() {
    if (quitting) {
        QDialog::reject();
        return;
    }
    on_min();
}

void Tavo::on_min() {
    // "/min" comes before the first frame: the tray, the way back, and the engine are made first.
    finish_start();
    if (!tray_present()) {
        minimise_without_tray(true);
        return;
    }
    minimised_without_tray = false;
    setWindowState(Qt::WindowMinimized);
    hide();
    // Last, because a configuration that cannot be built makes hand_over show the window again,
    // and a hide() after it would undo that.
    hand_over();
}

void Tavo::start_hidden() {
    // Before the first frame: the engine is made first, tray or no tray.
    finish_start();
    if (tray_present()) {
        on_min();
    } else {
        // Without the message, told_no_tray stays false, so the user still gets it at the first
        // minimise of their own.
        minimise_without_tray(false);
    }
}

void Tavo::minimise_without_tray(bool tell) {
    if (tell && !told_no_tray) {
        told_no_tray = true;
        dialogs.tell(tr("No system tray"),
                     tr("This desktop shows no system tray, so quillet stays in the taskbar: the window is minimised "
                        "and the bindings work while it is. Bring the window back from the taskbar to edit them."));
    }
    hand_over();
    // After a failed build hand_over has already shown the window and explained why, so it must
    // stay open here.
    if (tray_state.bindings() != quillet::controllers::TrayController::Bindings::not_built) {
        // From now on changeEvent treats the window's return from the taskbar as a return to
        // editing.
        minimised_without_tray = true;
        showMinimized();
    }
}

void Tavo::hand_over() {
    using Bindings = quillet::controllers::TrayController::Bindings;
    // A macro being tried out on the macros page is stopped before the engine takes over.
    macros_page.stop_playing();
    switch (engine_handover.hand_over()) {
    case EngineController::Handover::started:
        tray_state.engine_started(engine_handover.profile_names());
        break;
    // Without an engine the window still goes away; the tray status is what tells the user that no
    // bindings run.
    case EngineController::Handover::no_engine:
        tray_state.set_bindings(Bindings::no_engine);
        break;
    case EngineController::Handover::not_built:
        tray_state.set_bindings(Bindings::not_built);
        show_tray_status();
        // Cleared before the window is shown, so that changeEvent does not replace the not_built
        // status with editing.
        minimised_without_tray = false;
        show_from_tray();
        dialogs.tell(tr("Engine not started"),
                     tr("The configuration could not be read; the buttons keep their normal job."));
        return;
    }
    show_tray_status();
}

void Tavo::changeEvent(QEvent* event) {
    // showMinimized raises this event too, with the flag already set. The isMinimized test below
    // keeps that from stopping the engine just started.
    QDialog::changeEvent(event);
    // Brought back from the taskbar: the user edits again, with the engine stopped.
    if (event->type() == QEvent::WindowStateChange && minimised_without_tray && !isMinimized()) {
        minimised_without_tray = false;
        engine_handover.take_back();
        tray_state.set_bindings(quillet::controllers::TrayController::Bindings::editing);
        show_tray_status();
    }
}

void Tavo::pause_bindings(bool pause) {
    using Bindings = quillet::controllers::TrayController::Bindings;
    if (pause) {
        engine_handover.take_back();
        tray_state.set_bindings(Bindings::paused);
        show_tray_status();
    } else if (tray_state.pause_checked()) {
        hand_over();
    }
}

void Tavo::take_engine_notice(int32_t notice, int32_t value) {
    // The notice may change the tooltip even when it gives no text, so the status is refreshed in
    // either case. An empty text means there is no message to show.
    const QString text = tray_state.take_notice(notice, value, settings.profile_notices());
    show_tray_status();
    if (!text.isEmpty() && tray != nullptr) {
        tray->show_notice(text);
    }
}

void Tavo::show_tray_status() {
    // Before finish_start there is no icon; the state waits in tray_state and is shown as soon as
    // the icon is made.
    if (tray != nullptr) {
        tray->show_status(tray_state.tooltip(), tray_state.pause_checked(), tray_state.pause_enabled());
    }
}

// The device selector, the profile selector and the buttons page.

void Tavo::on_choose_model(int) {
    buttons_page.show_model();
    fill_profiles(-1);
    fill_macros(-1);
    settings.choose_model(ui->combo_model->currentText());
}

void Tavo::on_choose_profile(int) { profiles_page.choose(); }

void Tavo::on_edit_profile(int idx) { profiles_page.edit(idx); }

void Tavo::on_button_add_profile() { profiles_page.add(); }

void Tavo::on_button_del_profile() { profiles_page.remove(); }

void Tavo::on_button() {
    // Without a profile there is nothing to bind to.
    if (!profiles.list().has_profiles()) {
        on_button_add_profile();
        return;
    }
    buttons_page.press_marker();
}

void Tavo::on_select_action(int ikey_id) { buttons_page.select_key(ikey_id); }

void Tavo::on_key_action(QListWidgetItem* pitem) {
    if (pitem != nullptr) {
        buttons_page.choose_item(pitem->data(Qt::UserRole).toInt());
    }
}

void Tavo::on_key_info() {}

void Tavo::on_apply_action(int iaction_id) { buttons_page.apply_action(static_cast<quillet::ActionCode>(iaction_id)); }

void Tavo::on_apply_macro(int imacro) { buttons_page.apply_macro(imacro); }

// The macros page.

void Tavo::on_select_macro() { macros_page.show_selected(); }

void Tavo::on_button_add_macro() { macros_page.add(); }

void Tavo::on_button_del_macro() {
    macros_page.remove();
    // Buttons that played the macro may have gone back to their own job.
    profiles_page.show(0);
}

void Tavo::on_button_rec_macro() { macros_page.record(); }

void Tavo::on_button_script_macro() {
    // Both script checks come from the engine library, which finish_start loads.
    finish_start();
    macros_page.edit_script(engine.script_check(), engine.script_check_ex());
}

// Needs the widgets that setupUi makes, so the constructor calls it afterwards. Each control
// becomes one StepEdit, and edit_step applies it to the macro.
void Tavo::connect_macro_editing() {
    using quillet::window_model::StepEdit;
    connect(ui->button_step_up, &QPushButton::clicked, this, [this] { macros_page.edit_step(StepEdit::up); });
    connect(ui->button_step_down, &QPushButton::clicked, this, [this] { macros_page.edit_step(StepEdit::down); });
    connect(ui->button_step_delete, &QPushButton::clicked, this, [this] { macros_page.edit_step(StepEdit::remove); });
    // editingFinished comes when Enter is pressed or the focus leaves. Reacting to each value
    // change could turn typing 250 into three edits: 2, 25 and 250.
    connect(ui->spin_pause, &QSpinBox::editingFinished, this, [this] { macros_page.edit_step(StepEdit::set_pause); });
    connect(ui->button_play_macro, &QPushButton::clicked, this, [this] { macros_page.play(engine); });
    connect(ui->list_macros_data, &QListWidget::currentRowChanged, this, [this] { macros_page.show_step(); });
}

// owner is the window's address, as the constructor passed it to macros_page together with this
// function.
void QUILLET_CDECL record_callback(int32_t code, intptr_t owner) {
    auto* window = reinterpret_cast<Tavo*>(owner);
    if (window == nullptr) {
        return;
    }
    // The Windows recorder calls from the window's own thread; the X11 one from its event thread, and the
    // database and widgets belong to the window's thread. Queued calls keep the codes in their order.
    if (QThread::currentThread() == window->thread()) {
        window->add_record_event(code);
    } else {
        // The window is the call's context object, so Qt drops a queued code when the window is
        // destroyed before its turn.
        QMetaObject::invokeMethod(
            window, [window, code] { window->add_record_event(code); }, Qt::QueuedConnection);
    }
}

// Settings, backup and restore.

void Tavo::on_settings() {
    finish_start();
    if (settings_dialog == nullptr) {
        return;
    }
    const quillet::store::GestureTimes stored = bindings.gesture_times();
    settings_dialog->show_gesture_times(stored.hold_ms, stored.double_ms);
    // Only a save ends with 1. After a cancel the dialog's fields still hold the previous save, or
    // before the first one an empty language and thresholds of 0, so they must not be stored.
    if (exec_blurred(*settings_dialog) != 1) {
        return;
    }
    settings.save(settings_dialog->language, settings_dialog->autostart == 1, settings_dialog->profile_notices);
    quillet::store::GestureTimes times;
    times.hold_ms = settings_dialog->hold_ms;
    times.double_ms = settings_dialog->double_ms;
    // A failed write of the thresholds is told, but the language chosen in the same dialog still
    // takes effect below.
    if (bindings.save_gesture_times(times) == quillet::controllers::BindingsController::Write::failed) {
        dialogs.tell_store_failure();
    }
    load_translation(settings.language());
}

void Tavo::on_button_exp_profile() {
    const QString proposed = quillet::controllers::BackupController::proposed_name(QDateTime::currentDateTime());
    const QString chosen = backup_dialogs.save_file(this, tr("Set file for save"), proposed, tr("tavo (*.tavo)"));
    // An empty path means the file dialog was cancelled, which needs no message.
    if (chosen.isEmpty()) {
        return;
    }
    quillet::store::BackupFault fault;
    if (backup.back_up(chosen, fault)) {
        dialogs.tell(tr("Backup complete"), tr("Backup result:") + tr("ok"));
    } else {
        dialogs.tell(tr("Backup failed"), tr("Backup result:") + tr("error") + QLatin1Char('\n') +
                                              quillet::controllers::BackupController::cause_text(fault));
    }
}

void Tavo::on_button_imp_profile() {
    if (!dialogs.ask(tr("Continue restore?"), tr("Restore procedure will replace all profile and macros data!"))) {
        return;
    }
    const QString chosen =
        backup_dialogs.open_file(this, tr("Select file for restore"), QString(), tr("tavo (*.tavo)"));
    if (chosen.isEmpty()) {
        return;
    }
    quillet::store::BackupFault fault;
    const quillet::store::RestoreResult outcome = backup.restore(chosen, fault);
    // A refused restore leaves the lists as they are. Any other outcome fills them again, so a
    // result that is neither refused nor restored refreshes the window and still reports a
    // failure.
    if (outcome != quillet::store::RestoreResult::refused) {
        fill_profiles(-1);
        fill_macros(-1);
    }
    if (outcome == quillet::store::RestoreResult::restored) {
        dialogs.tell(tr("Restore complete"), tr("Restore result:") + tr("ok"));
    } else {
        dialogs.tell(tr("Restore failed"), tr("Restore result:") + tr("error") + QLatin1Char('\n') +
                                               quillet::controllers::BackupController::cause_text(fault));
    }
}

// The database file replaced by another program.

void Tavo::queue_replaced_database_question() {
    if (replaced_database_question_queued) {
        return;
    }
    replaced_database_question_queued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before asking, so a replacement reported while the question is open can
            // queue another one.
            replaced_database_question_queued = false;
            ask_about_replaced_database();
        },
        Qt::QueuedConnection);
}

void Tavo::ask_about_replaced_database() {
    using Question = quillet::controllers::ReplacedDatabaseController::Question;
    // Looked at again, because the matter may have been settled between the report and this queued
    // call.
    if (!replaced_database.replaced()) {
        return;
    }
    const QString title = tr("Configuration file replaced");
    const QString database = replaced_database.database();
    const QString safety_copy = replaced_database.safety_copy();
    // Only the answer to choose can make this true; for removed and keep, settle is told to keep
    // the configuration shown here.
    bool load_new = false;
    switch (replaced_database.prepare()) {
    case Question::choose:
        load_new = dialogs.ask(title, tr("Another program replaced the configuration file %1.\n\nLoad the new file? "
                                         "\"No\" keeps the configuration shown here and saves it over the new one. "
                                         "The one not chosen is kept as %2.")
                                          .arg(database, safety_copy));
        break;
    case Question::removed:
        dialogs.tell(title, tr("Another program removed the configuration file %1. The configuration shown here is "
                               "saved in its place.")
                                .arg(database));
        break;
    case Question::keep:
        dialogs.tell(title, tr("Another program replaced the configuration file %1. The configuration shown here is "
                               "saved over it; the other file is kept as %2.")
                                .arg(database, safety_copy));
        break;
    }
    const quillet::store::RestoreResult outcome = replaced_database.settle(load_new);
    // As after a restore, the lists are read again unless the outcome was refused, even if it then
    // counts as a failure below.
    if (outcome != quillet::store::RestoreResult::refused) {
        fill_profiles(-1);
        fill_macros(-1);
    }
    if (outcome != quillet::store::RestoreResult::restored) {
        dialogs.tell(title, tr("The configuration could not be saved to %1, and nothing more is written to it. "
                               "quillet asks again when its window comes back from the tray.")
                                .arg(database));
    }
}
