/*
 * Finds the folder of the running executable and builds library paths from a folder, a base name
 * and the platform's prefix and suffix.
 */
#include "app/ui/program_folder.h"

#include <QCoreApplication>

QString running_program_folder() {
    QString path = QCoreApplication::applicationFilePath();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "/opt/app/main" gives "/opt/app".
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

QString program_library_path(const QString& program_folder, const QString& library) {
#ifdef Q_OS_WIN
    return program_folder + QLatin1Char('/') + library + QStringLiteral(".dll");
#else
    return program_folder + QStringLiteral("/lib") + library + QStringLiteral(".so");
#endif
}
