#pragma once
// The program's settings as the window uses them: the values of config/tavo.ini (language, chosen model, the
// start-up hint counter, the tray's profile notices) and the autostart entry, which the engine's library keeps.

#include "app/engine_library/engine_library.h"
#include "app/store/settings_file.h"

#include <QString>

namespace quillet::controllers {

class SettingsController {
public:
    SettingsController(const QString& config_folder, engine_library::EngineLibrary& engine);

    // Reads the file over the defaults ("rus", "default", 1); a value the file leaves empty keeps its default. A start
    // without the file takes the system's interface language.
    void read();

    const QString& language() const { return values.language; }
    const QString& model() const { return values.model; }
    bool profile_notices() const { return values.profile_notices; }
    bool autostart_exists() const { return engine.autostart_exists(); }

    // Whether the one-time autostart hint is to show now; true only once, and written before anything shows, so a
    // run killed while the hint is open does not show it again.
    bool take_start_hint();

    // The model the user chose, by its shown name, kept for the next start.
    void choose_model(const QString& name);

    // What the settings dialog saved: the language and the notices are kept, and the autostart entry written
    // (running this program hidden) or removed.
    void save(const QString& language, bool autostart, bool profile_notices);

private:
    // A file that cannot be written is logged with its path and the reason; the values stay for this run.
    void write();

    QString path;
    engine_library::EngineLibrary& engine;
    store::SettingsValues values;
};

} // namespace quillet::controllers
