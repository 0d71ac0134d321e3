#pragma once
// The main window: the one top-level window of the program. Its slots are spread over several files, one per
// concern (tray and start-up here, models, profiles, bindings, macros, backup and settings beside it); what it
// holds is its own, and others reach it only through the operations below and its widgets.

#include "app/builder/engine_config_builder.h"
#include "app/store/config_folder.h"
#include "app/store/schema_check.h"
#include "common/engine_config.h"
#include "common/engine_extension.h"
#include "common/library_export.h"

#include <QDialog>
#include <QLibrary>
#include <QSqlDatabase>
#include <QString>
#include <QSystemTrayIcon>
#include <QTranslator>

#include <cstdint>
#include <utility>

#include "app/ui/backup_dialogs.h"
#include "app/ui/dialog_frame.h"
#include "app/window_model/macro_list.h"
#include "app/window_model/profile_list.h"
#include "app/window_model/recorded_codes.h"
#include "app/window_model/shown_bindings.h"

class QAction;
class QGraphicsBlurEffect;
class QListWidgetItem;
class QMenu;
class QPushButton;
class Macro;
class Settings;

namespace Ui {
class MainDialog;
}

// The engine's exports, bound by name when the library loads.
using StartEngineFn = int32_t(QUILLET_CDECL*)(profile_node* first);
using StopEngineFn = void(QUILLET_CDECL*)();
using GetRunFn = int32_t(QUILLET_CDECL*)();
using SetRunFn = int32_t(QUILLET_CDECL*)(const char* command);
using CheckScriptFn = int32_t(QUILLET_CDECL*)(const char* script);

class Tavo : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMarkerCount = 9;

    // The program as installed: its folder is the running executable's.
    Tavo();
    // The program on `program_folder`: models/, lang/ and the two libraries are looked up there, the configuration
    // in its config/ or, when the folder cannot be written, in the user's own folder.
    explicit Tavo(const QString& program_folder);
    explicit Tavo(const quillet::store::ProgramFolders& folders);
    ~Tavo() override;

    // Why the constructor could not finish: 0, or the exit code the program entry must end with.
    int startup_failure() const { return startup_exit_code; }
    // Tells the user, in the saved language, why the program cannot start; run by the program entry before it ends.
    void show_startup_failure();

    // The one-time autostart hint, run once by the program entry after the window is shown.
    void show_start_hint();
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Opens db.sqlite in the config folder; 0 on success, -1 on failure (a database refused by the schema check is
    // left closed and unchanged, and the start-up failure message tells why).
    int open_database();
    QString startup_failure_text();
    QString refused_database_reason(const QString& database);
    void load_engine();
    // Device models: the start-up loading step and the rebuild of picture and markers (-1: no model to show).
    void load_models();
    int rebuild_device();
    // The three-line settings file in config/; the first reads it over the defaults and mends empty values. A start
    // without the file takes the system's interface language. read_settings is false when the file does not open.
    void read_settings_with_defaults();
    bool read_settings();
    void write_settings();
    // Made once at start, after the translation is loaded: the settings dialog showing the saved language and
    // whether the autostart entry exists.
    void create_settings_dialog();
    // The settings dialog's own steps, kept beside on_settings so this header needs no Settings definition.
    void retranslate_settings_dialog();
    void delete_settings_dialog();
    // After a language change, the texts the window's code put into its lists rather than its form.
    void retranslate_profile_selector();
    void retranslate_action_panel();
    void retranslate_macro_steps();
    QString profile_tool_tip(const quillet::store::ProfileRow& profile);
    void shape_window();
    void setup_tray();
    void show_page(int page);
    void restore_from_tray();
    void show_from_tray();
    void free_block();
    // The program's message box, shown without blur: a message with its one "OK", or a question answered "Yes".
    void tell(const QString& title, const QString& text);
    bool ask(const QString& title, const QString& text);
    // A write the user asked for did not reach the database: the program's message says so, and the caller shows
    // what is stored.
    void show_store_failure();
    // Profiles and bindings.
    void mark_current_profile(int row);
    void refresh_bindings(int index);
    void put_selector_back();
    void style_marker(QPushButton* marker, const QString& base_sheet);
    void style_markers();
    void finish_binding(bool written);
    QString action_name(int action);
    // The macros list's item data follows the list's model.
    void set_macro_table(int row, const QString& table);
    void set_macro_script(int row, const QString& script);

    Ui::MainDialog* ui = nullptr;
    LabelDrag drag;
    QGraphicsBlurEffect* blur = nullptr;
    QPushButton* markers[kMarkerCount] = {};
    QString model_name;
    QString language;
    int hint_counter = 1;
    Settings* settings_dialog = nullptr;
    // What the profile selector, the buttons page and the macros list show.
    quillet::window_model::ProfileList profiles;
    quillet::window_model::ShownBindings bindings;
    quillet::window_model::MacroList macros;

    QSqlDatabase db;
    QString program_folder;
    // Holds db.sqlite, tavo.ini and db.bak: the program folder's config/, or the user's own one.
    QString config_folder;
    QTranslator translator;
    // Qt's own texts in the same language: file choosers, standard buttons, the edit fields' menus.
    QTranslator qt_translator;
    QLibrary engine_library;
    StartEngineFn start_engine = nullptr;
    // Null for an engine that predates hold and double-click actions and layers: it is started with the block alone.
    quillet::StartEngineExFn start_engine_ex = nullptr;
    StopEngineFn stop_engine = nullptr;
    GetRunFn get_run = nullptr;
    SetRunFn set_run = nullptr;
    CheckScriptFn check_script = nullptr;
    profile_node* current_block = nullptr;
    // What start_engine_ex gets beside the block; built and freed with it.
    quillet::builder::EngineExtension current_extension;

    QSystemTrayIcon* tray_icon = nullptr;
    QMenu* tray_menu = nullptr;
    QAction* quit_action = nullptr;

    // Asked by backup and restore for the file to write or read.
    BackupDialogs backup_dialogs = system_backup_dialogs();

    // Macro recording.
    Macro* macro_dialog = nullptr;
    QString macro_table;
    quillet::window_model::RecordedCodes recorded;
    bool recording_failed = false;

    int startup_exit_code = 0;
    quillet::store::SchemaVerdict refused_database;
};

// Registers the compiled-in pictures (:/bg/img/); the window does it, tests of a lone dialog call it themselves.
void init_pictures();

// The recorder's callback: forwards each code to the window passed as `owner`.
void QUILLET_CDECL record_callback(int32_t code, intptr_t owner);
