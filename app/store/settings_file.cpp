/*
 * Loads and saves the settings as plain lines whose position is their only label, so reader and
 * writer must keep the same order.
 */
#include "app/store/settings_file.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace quillet::store {

QString settings_path(const QString& config_folder) { return config_folder + QStringLiteral("/tavo.ini"); }

bool read_settings(const QString& path, SettingsValues& values) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return false;
    }
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    stream.setAutoDetectUnicode(true);
    values.language = stream.readLine();
    values.model = stream.readLine();
    values.hint = stream.readLine().toInt(nullptr, 10);
    return true;
}

bool write_settings(const QString& path, const SettingsValues& values) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        return false;
    }
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    stream.setGenerateByteOrderMark(false);
    stream << values.language << '\n' << values.model << '\n' << values.hint << '\n';
    // Pushes the stream's buffer into the file, so that the status below covers the whole text.
    stream.flush();
    // The old file is replaced only by commit; after a stream error it is skipped and QSaveFile
    // discards the new text.
    return stream.status() == QTextStream::Ok && file.commit();
}

} // namespace quillet::store
