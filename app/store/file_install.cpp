#include "app/store/file_install.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <filesystem>
#include <system_error>

namespace quillet::store {

namespace {

const QString kNewFileMark = QStringLiteral(".new-");

} // namespace

QString new_file_beside(const QString& target) {
    return target + kNewFileMark + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

void remove_unfinished_beside(const QString& target) {
    const QFileInfo info(target);
    QDir folder = info.dir();
    // SQLite's own files beside such a file (its journal) carry the same beginning.
    const QStringList left = folder.entryList({info.fileName() + kNewFileMark + QLatin1Char('*')},
                                              QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : left) {
        folder.remove(name);
    }
}

bool move_into_free_place(const QString& finished, const QString& target) {
    // QFile::rename never replaces; asking first keeps its copying fallback from ever meeting an existing file.
    return !QFileInfo::exists(target) && QFile::rename(finished, target);
}

bool move_over(const QString& finished, const QString& target, QString* error) {
    // QFile::rename refuses an existing target; the standard rename replaces it in one step on every platform.
    std::error_code failure;
    std::filesystem::rename(std::filesystem::u8path(finished.toStdString()),
                            std::filesystem::u8path(target.toStdString()), failure);
    if (failure && error != nullptr) {
        *error = QString::fromLocal8Bit(failure.message().c_str());
    }
    return !failure;
}

} // namespace quillet::store
