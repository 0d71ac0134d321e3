#pragma once
// config/tavo.ini: three lines, by position: the interface language, the chosen model's name and the start-up hint
// counter; a fourth line "1" when the tray tells each change of the active profile. A file without that line (every
// file an older program wrote) means no such notices, and one without them is written in three lines as before.

#include <QString>

namespace quillet::store {

struct SettingsValues {
    QString language = QStringLiteral("rus");
    QString model = QStringLiteral("default");
    int hint = 1; // the start-up hint shows while this is below 2
    bool profile_notices = false;
};

// Path of the settings file inside a config folder (forward slashes; see config_folder.h).
QString settings_path(const QString& config_folder);

// Replaces all three values from the file (a missing line reads as empty, an empty or non-numeric third line as 0)
// and returns true; returns false and leaves the values alone when the file does not open. A byte-order mark is
// accepted.
bool read_settings(const QString& path, SettingsValues& values);

// Rewrites the file whole, UTF-8 without byte-order mark. The new file replaces the old one only once it is fully
// written, so a crash or a full disk leaves the previous file. false when it could not be written, with the reason
// in `reason` when given.
bool write_settings(const QString& path, const SettingsValues& values, QString* reason = nullptr);

} // namespace quillet::store
