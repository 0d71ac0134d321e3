#include "app/ui/tavo.h"

#include "app/store/database.h"
#include "app/store/settings_file.h"
#include "app/translation/interface_language.h"
#include "app/ui/action.h"
#include "app/ui/combo_widgets.h"
#include "app/ui/program_folder.h"
#include "ui_tavo.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsBlurEffect>
#include <QLibraryInfo>
#include <QLocale>
#include <QMouseEvent>
#include <QThreadPool>
#include <QUrl>

namespace {

const char* const kSiteAddress = "https://www.velkor.example/";
constexpr int kWindowCornerRadius = 10;

const char* const kSelectedPageLabel = "QLabel {font: 14px;border-bottom: 2px solid white;}";
const char* const kOtherPageLabel = "QLabel {font: 14px;border: 0px;}";

} // namespace

void init_pictures() { Q_INIT_RESOURCE(pictures); }

Tavo::Tavo() : Tavo(running_program_folder()) {}

Tavo::Tavo(const QString& program_folder)
    : Tavo(quillet::store::choose_folders(quillet::store::read_folder_facts(program_folder),
                                          quillet::store::kThisDesktop)) {}

Tavo::Tavo(const quillet::store::ProgramFolders& folders)
    : QDialog(nullptr), blur(new QGraphicsBlurEffect(this)), program_folder(folders.program),
      config_folder(folders.config) {
    init_pictures();
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    ui = new Ui::MainDialog;
    ui->setupUi(this);
    install_combo_view(ui->combo_model);
    install_combo_view(ui->combo_profile);
    ui->list_keys->hide();
    ui->text_action->hide();
    qApp->installEventFilter(this);

    if (!quillet::store::prepare_config_folder(folders)) {
        qInfo("config folder not made");
        startup_exit_code = -1;
        return;
    }
    if (open_database() != 0) {
        startup_exit_code = -1;
        return;
    }
    load_engine();
    load_models();
    if (rebuild_device() < 0) {
        startup_exit_code = -2;
        return;
    }
    shape_window();
    setup_tray();
    fill_profiles(-1);
    fill_macros(-1);
}

Tavo::~Tavo() {
    // The filter dereferences the form, which goes before the base class stops seeing events.
    qApp->removeEventFilter(this);
    delete_settings_dialog();
    if (stop_engine != nullptr) {
        stop_engine();
    }
    free_block();
    // A script test whose dialog was closed may still run in the engine on a pool thread.
    QThreadPool::globalInstance()->waitForDone();
    engine_library.unload();
    quillet::store::close_database(db);
    delete ui;
    ui = nullptr;
}

int Tavo::open_database() { return quillet::store::open_database(db, config_folder, &refused_database); }

void Tavo::load_engine() {
    engine_library.setFileName(program_library_path(program_folder, QStringLiteral("engine")));
    if (!engine_library.load()) {
        // Without the reason (a missing file, a missing dependency, a wrong architecture) nobody can mend it.
        qWarning("engine library NOT loaded: %s", qPrintable(engine_library.errorString()));
        return;
    }
    start_engine = reinterpret_cast<StartEngineFn>(engine_library.resolve("start_engine"));
    start_engine_ex = reinterpret_cast<quillet::StartEngineExFn>(engine_library.resolve("start_engine_ex"));
    stop_engine = reinterpret_cast<StopEngineFn>(engine_library.resolve("stop_engine"));
    get_run = reinterpret_cast<GetRunFn>(engine_library.resolve("get_run"));
    set_run = reinterpret_cast<SetRunFn>(engine_library.resolve("set_run"));
    check_script = reinterpret_cast<CheckScriptFn>(engine_library.resolve("check_script"));
    qDebug("engine library loaded");
}

void Tavo::read_settings_with_defaults() {
    language = QStringLiteral("rus");
    model_name = QStringLiteral("default");
    hint_counter = 1;
    if (!read_settings()) {
        // The default locale is the system's (on Windows the user's interface language); tests set another.
        language = quillet::translation::first_language(QLocale().uiLanguages());
    }
    if (language.isEmpty()) {
        language = QStringLiteral("rus");
    }
    if (model_name.isEmpty()) {
        model_name = QStringLiteral("default");
    }
}

bool Tavo::read_settings() {
    quillet::store::SettingsValues values{language, model_name, hint_counter};
    if (!quillet::store::read_settings(quillet::store::settings_path(config_folder), values)) {
        return false;
    }
    language = values.language;
    model_name = values.model;
    hint_counter = values.hint;
    return true;
}

void Tavo::write_settings() {
    quillet::store::write_settings(quillet::store::settings_path(config_folder),
                                   quillet::store::SettingsValues{language, model_name, hint_counter});
}

void Tavo::show_start_hint() {
    if (hint_counter >= 2) {
        return;
    }
    // Written before anything shows, so a run killed while the hint is open does not show it again.
    hint_counter = 2;
    write_settings();
    Action hint(this, tr("Hint!"),
                tr("To autostart the program, please set option \nin the settings. To apply modified settings, "
                   "\nminimize the program to tray by clicking on the cross."),
                0);
    exec_blurred(hint);
}

QString Tavo::refused_database_reason(const QString& database) {
    const QString& object = refused_database.object;
    switch (refused_database.fault) {
    case quillet::store::SchemaFault::unreadable:
        return tr("The configuration database %1 cannot be read: it is not a database, or it is damaged.")
            .arg(database);
    case quillet::store::SchemaFault::unknown_table:
        return tr("The configuration database %1 holds the table \"%2\", which quillet does not make.")
            .arg(database, object);
    case quillet::store::SchemaFault::wrong_columns:
        return tr("In the configuration database %1 the table \"%2\" has other columns than quillet makes.")
            .arg(database, object);
    case quillet::store::SchemaFault::view:
        return tr("The configuration database %1 holds the view \"%2\", which quillet does not make.")
            .arg(database, object);
    case quillet::store::SchemaFault::trigger:
        return tr("The configuration database %1 holds the trigger \"%2\", which would run by itself.")
            .arg(database, object);
    case quillet::store::SchemaFault::none:
    case quillet::store::SchemaFault::no_program_tables:
        break;
    }
    return QString();
}

QString Tavo::startup_failure_text() {
    if (startup_exit_code == -2) {
        return tr("No mouse model was found: the folder %1 holds no model file (*.um).")
            .arg(QDir::toNativeSeparators(program_folder + QStringLiteral("/models")));
    }
    if (!QFileInfo(config_folder).isDir()) {
        return tr("The configuration folder %1 does not exist.").arg(QDir::toNativeSeparators(config_folder));
    }
    const QString database = QDir::toNativeSeparators(quillet::store::database_path(config_folder));
    const QString reason = refused_database_reason(database);
    if (reason.isEmpty()) {
        return tr("The configuration database %1 cannot be opened.").arg(database);
    }
    return reason + QLatin1Char(' ') +
           tr("It is left as it is: move it away to start with an empty configuration, or put a backup in its place.");
}

void Tavo::show_startup_failure() {
    // The database comes before the settings at start, so a failure there finds them not read yet.
    if (translator.isEmpty()) {
        read_settings_with_defaults();
        load_translation(language);
    }
    tell(tr("quillet cannot start"), startup_failure_text());
}

void Tavo::load_translation(const QString& code) {
    for (QTranslator* loaded : {&translator, &qt_translator}) {
        if (!loaded->isEmpty()) {
            QCoreApplication::removeTranslator(loaded);
        }
    }
    const QString lang_folder = program_folder + QLatin1String("/lang");
    if (translator.load(quillet::translation::program_translation_name(code), lang_folder)) {
        QCoreApplication::installTranslator(&translator);
    }
    if (quillet::translation::load_qt_translation(qt_translator, code, lang_folder,
                                                  QLibraryInfo::location(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qt_translator);
    }
    ui->retranslateUi(this);
    // The tray menu and the lists live outside the form, so a language change would otherwise leave them in the
    // old language.
    if (quit_action != nullptr) {
        quit_action->setText(tr("&Quit"));
    }
    retranslate_profile_selector();
    retranslate_action_panel();
    retranslate_macro_steps();
    if (settings_dialog != nullptr) {
        retranslate_settings_dialog();
    }
}

void Tavo::tell(const QString& title, const QString& text) {
    Action message(this, title, text, 0);
    message.exec();
}

bool Tavo::ask(const QString& title, const QString& text) {
    Action question(this, title, text, 1);
    return question.exec() == 1;
}

void Tavo::show_store_failure() { tell(tr("Not saved"), tr("The change could not be written to the database.")); }

void Tavo::set_blur(qreal radius) { blur->setBlurRadius(radius); }

int Tavo::exec_blurred(QDialog& dialog) {
    set_blur(5.0);
    const int result = dialog.exec();
    set_blur(0.0);
    return result;
}

void Tavo::shape_window() {
    // The form is drawn for one size: a tiling compositor (sway) floats a window that says so instead of stretching
    // it over the screen.
    setFixedSize(size());
    setMask(rounded_mask(size(), kWindowCornerRadius));
    set_blur(0.0);
    setGraphicsEffect(blur);
}

void Tavo::show_page(int page) {
    ui->tab_page_holder->setCurrentIndex(page);
    QLabel* const labels[] = {ui->label_page1, ui->label_page2, ui->label_page3};
    for (int i = 0; i < 3; ++i) {
        labels[i]->setStyleSheet(QLatin1String(i == page ? kSelectedPageLabel : kOtherPageLabel));
    }
}

void Tavo::on_home_setup() { show_page(0); }

void Tavo::on_buttons_setup() { show_page(1); }

void Tavo::on_macros_setup() { show_page(2); }

void Tavo::on_url() { QDesktopServices::openUrl(QUrl(QLatin1String(kSiteAddress), QUrl::TolerantMode)); }

bool Tavo::eventFilter(QObject* watched, QEvent* event) {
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
