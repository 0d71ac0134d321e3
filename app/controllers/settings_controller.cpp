/*
 * Holds the settings in `values` between reads and writes of the settings file. read has to come
 * first, as each change writes the whole set back and would otherwise put unread values over the
 * stored ones. The autostart entry is kept apart from them, by the engine's library.
 */
#include "app/controllers/settings_controller.h"

#include "app/controllers/autostart_command.h"
#include "app/translation/interface_language.h"

#include <QLocale>

namespace quillet::controllers {

namespace {

const store::SettingsValues kDefaults;

} // namespace

SettingsController::SettingsController(const QString& config_folder, engine_library::EngineLibrary& engine)
    : path(store::settings_path(config_folder)), engine(engine) {}

void SettingsController::read() {
    values = kDefaults;
    if (!store::read_settings(path, values)) {
        // The default locale is the system's (on Windows the user's interface language); tests set another.
        values.language = translation::first_language(QLocale().uiLanguages());
    }
    if (values.language.isEmpty()) {
        values.language = kDefaults.language;
    }
    if (values.model.isEmpty()) {
        values.model = kDefaults.model;
    }
}

bool SettingsController::take_start_hint() {
    // The default 1 passes once and is stored as 2, which keeps the hint away from then on, in
    // later runs too if the write succeeds.
    if (values.hint >= 2) {
        return false;
    }
    values.hint = 2;
    write();
    return true;
}

void SettingsController::choose_model(const QString& name) {
    values.model = name;
    write();
}

void SettingsController::save(const QString& language, bool autostart, bool profile_notices) {
    values.language = language;
    values.profile_notices = profile_notices;
    write();
    // A null command removes the entry.
    const QByteArray command = running_program_autostart_command().toUtf8();
    // constData points into `command`, so that array has to live until the call returns.
    engine.set_autostart(autostart ? command.constData() : nullptr);
}

void SettingsController::write() {
    QString reason;
    if (!store::write_settings(path, values, &reason)) {
        qWarning("settings not written to %s: %s", qPrintable(path), qPrintable(reason));
    }
}

} // namespace quillet::controllers
