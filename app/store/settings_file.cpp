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
    values.profile_notices = stream.readLine() == QLatin1String("1");
    return true;
}

bool write_settings(const QString& path, const SettingsValues& values, QString* reason) {
    QSaveFile file(path);
    const auto failed = [&file, reason] {
        if (reason != nullptr) {
            *reason = file.errorString();
        }
        return false;
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        return failed();
    }
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    stream.setGenerateByteOrderMark(false);
    stream << values.language << '\n' << values.model << '\n' << values.hint << '\n';
    if (values.profile_notices) {
        stream << "1\n";
    }
    stream.flush();
    // An uncommitted file is dropped when it goes, so the previous one stays.
    if (stream.status() != QTextStream::Ok) {
        return failed();
    }
    return file.commit() || failed();
}

} // namespace quillet::store
