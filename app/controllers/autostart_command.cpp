#include "app/controllers/autostart_command.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace quillet::controllers {

namespace {

// What the "quillet" command on the PATH leads to, empty without one. Windows starts its Run entries by path.
QString quillet_command_target() {
#ifdef Q_OS_WIN
    return QString();
#else
    const QString found = QStandardPaths::findExecutable(QStringLiteral("quillet"));
    return found.isEmpty() ? QString() : QFileInfo(found).canonicalFilePath();
#endif
}

} // namespace

QString autostart_command(const QString& executable_path, const QString& path_command) {
    if (!path_command.isEmpty() && path_command == executable_path) {
        return QStringLiteral("quillet /min");
    }
    return QLatin1Char('"') + QDir::toNativeSeparators(executable_path) + QStringLiteral("\" /min");
}

QString running_program_autostart_command() {
    return autostart_command(QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath(),
                             quillet_command_target());
}

} // namespace quillet::controllers
