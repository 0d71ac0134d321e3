#pragma once
// The main window: the one top-level window of the program, its form and its slots. A slot hands what the user did
// to its page (the profile selector, the buttons page, the macros page) or works it out here; the pages gather the
// dialogs' answers and show what the controllers answer. What a slot does lives in app/controllers, which the tests
// call without the window.

#include "app/controllers/backup_controller.h"
#include "app/controllers/bindings_controller.h"
#include "app/controllers/config_session.h"
#include "app/controllers/engine_controller.h"
#include "app/controllers/macros_controller.h"
#include "app/controllers/models_controller.h"
#include "app/controllers/profiles_controller.h"
#include "app/controllers/replaced_database_controller.h"
#include "app/controllers/session_probe.h"
#include "app/controllers/settings_controller.h"
#include "app/controllers/tray_controller.h"
#include "app/engine_library/engine_library.h"
#include "app/store/config_folder.h"
#include "app/ui/backup_dialogs.h"
#include "app/ui/buttons_page.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/macros_page.h"
#include "app/ui/profiles_page.h"
#include "app/ui/window_dialogs.h"
#include "common/exports.h"

#include <QDialog>
#include <QString>
#include <QSystemTrayIcon>
#include <QTranslator>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class QListWidgetItem;
class QGraphicsBlurEffect;
class NoticePanel;
class Settings;
class TrayIcon;

namespace Ui {
class MainDialog;
}

class Tavo : public QDialog {
    Q_OBJECT

public:
    // The program as installed: its folder is the running executable's.
    Tavo();
    // The program on `program_folder`: models/, lang/ and the two libraries are looked up there, the configuration
    // in its config/ or, when the folder cannot be written, in the user's own folder.
    explicit Tavo(const QString& program_folder);
    explicit Tavo(const quillet::store::ProgramFolders& folders);
    // The same, asking `config_is_ours` once, after the form is built and before anything of the configuration is
    // read: whether this copy may use it (it holds the config folder's lock). When it may not, the window stops
    // there, shows nothing and config_refused() says so; the program entry tells why, or ends quietly when another
    // copy holds the lock.
    Tavo(const quillet::store::ProgramFolders& folders, const std::function<bool()>& config_is_ours);
    ~Tavo() override;

    bool config_refused() const { return config_refused_; }

    // Why the constructor could not finish: 0, or the exit code the program entry must end with.
    int startup_failure() const { return startup_exit_code; }
    // Tells the user, in the saved language, why the program cannot start; run by the program entry before it ends.
    void show_startup_failure();

    // The one-time autostart hint, run once by the program entry after the window is shown.
    void show_start_hint();
    // The notices of this desktop on the first page (the rights to the input devices, what names the application
    // in front), run by the program entry once the window is shown. They are in the window, tray or no tray.
    void show_session_notices();
    // What the notices ask of the desktop, this desktop's own unless replaced; the notices shown go with the probe
    // they came from.
    void set_session_probe(std::unique_ptr<quillet::controllers::SessionProbe> probe);
    // The part of the start the first frame does not need: the selectors' own lists, the markers on the hidden
    // buttons page, the engine's library loaded (and logged), the settings dialog made with the saved language and
    // the engine's answer whether the autostart entry exists, and the tray icon. Runs once, as soon as the window's
    // first frame has been drawn, or earlier when a slot needs one of them (going to the tray, the settings, the
    // script dialog, the buttons page); not after a failed start.
    void finish_start();
    bool start_finished() const { return start_finished_; }
    void load_translation(const QString& language);

    // Rebuild the profile selector and the macros list from the database (after start-up, a restore, a model
    // change, or any edit), selecting the entry with this id, or the default one for -1.
    void fill_profiles(int select_id);
    void fill_macros(int select_id);
    // One code from the recorder, handed on by record_callback.
    void add_record_event(int code);

    // Runs `dialog` modally with the window blurred behind it; returns the dialog's result.
    int exec_blurred(QDialog& dialog);
    void set_blur(qreal radius);

    // The file dialogs backup and restore ask; the system's own unless replaced.
    void set_backup_dialogs(BackupDialogs dialogs) { backup_dialogs = std::move(dialogs); }
    // Whether the desktop has a system tray now, asked at each close; the desktop's own answer unless replaced.
    void set_tray_check(std::function<bool()> check) { tray_present = std::move(check); }

    // "/min" at start: to the tray, or minimised where there is none, without a word.
    void start_hidden();

public slots:
    void on_min();
    void on_restore();
    void on_close();
    void on_button();
    void icon_action(QSystemTrayIcon::ActivationReason reason);
    void on_choose_profile(int idx);
    void on_choose_model(int idx);
    void on_edit_profile(int idx);
    void on_button_add_profile();
    void on_button_del_profile();
    void on_button_imp_profile();
    void on_button_exp_profile();
    void on_key_action(QListWidgetItem* pitem);
    void on_select_action(int ikey_id);
    void on_apply_action(int iaction_id);
    void on_apply_macro(int imacro);
    void on_key_info();
    void on_home_setup();
    void on_buttons_setup();
    void on_macros_setup();
    void on_button_add_macro();
    void on_button_del_macro();
    void on_button_rec_macro();
    void on_button_script_macro();
    void on_select_macro();
    void on_settings();
    void on_url();

public:
    // Esc, and the desktop's close of the window, do what the cross does, unless the program is ending.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The background picture under every page (window_background.h).
    void paintEvent(QPaintEvent* event) override;

private:
    void shape_window();
    void show_page(int page);
    void show_from_tray();
    // The engine takes over on what the database holds now; the tray tells what came of it.
    void hand_over();
    // Without a tray the window stays in the taskbar, minimised, while the engine runs; `tell` says why, once a run.
    void minimise_without_tray(bool tell);
    void show_tray_status();
    void take_engine_notice(int32_t notice, int32_t value);
    void pause_bindings(bool pause);
    // Another program replaced the database file: the user keeps the new file or the configuration shown, asked
    // once the store call that found it is over.
    void queue_replaced_database_question();
    // The Macros page's step buttons, pause box and play button.
    void connect_macro_editing();
    void ask_about_replaced_database();

    // Made first: the pages hold on to it; its widgets come with the form's setup.
    Ui::MainDialog* ui;
    LabelDrag drag;
    QGraphicsBlurEffect* blur;
    WindowDialogs dialogs;
    QTranslator translator;
    // Qt's own texts in the same language: file choosers, standard buttons, the edit fields' menus.
    QTranslator qt_translator;

    // Declared in the order they depend on each other; the engine goes (stopped, its block freed, unloaded) before
    // the session closes the database.
    quillet::controllers::ConfigSession session;
    quillet::engine_library::EngineLibrary engine;
    quillet::controllers::SettingsController settings;
    quillet::controllers::TrayController tray_state;
    quillet::controllers::EngineController engine_handover;
    quillet::controllers::ModelsController models;
    quillet::controllers::MacrosController macros;
    quillet::controllers::BindingsController bindings;
    quillet::controllers::ProfilesController profiles;
    quillet::controllers::BackupController backup;
    quillet::controllers::ReplacedDatabaseController replaced_database;
    bool replaced_database_question_queued = false;

    ButtonsPage buttons_page;
    ProfilesPage profiles_page;
    MacrosPage macros_page;

    std::unique_ptr<quillet::controllers::SessionProbe> session_probe;
    // Made by the first show_session_notices, on the first page.
    NoticePanel* notice_panel = nullptr;
    // Made by finish_start.
    TrayIcon* tray = nullptr;
    // Made once by finish_start, after the translation is loaded: it shows the saved language and whether the
    // autostart entry exists.
    Settings* settings_dialog = nullptr;
    // Asked by backup and restore for the file to write or read.
    BackupDialogs backup_dialogs = system_backup_dialogs();
    std::function<bool()> tray_present = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    // The window sits minimised in the taskbar with the engine running, for want of a tray.
    bool minimised_without_tray = false;
    bool told_no_tray = false;
    bool quitting = false;

    int startup_exit_code = 0;
    bool config_refused_ = false;
    bool finish_queued = false;
    bool start_finished_ = false;
};

// Registers the compiled-in pictures (:/bg/img/); the window does it, tests of a lone dialog call it themselves.
void init_pictures();

// The recorder's callback: forwards each code to the window passed as `owner`.
void QUILLET_CDECL record_callback(int32_t code, intptr_t owner);
