#include "app/store/file_install.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <filesystem>
#include <system_error>

namespace quillet::store {

QString new_file_beside(const QString& target) {
    return target + QStringLiteral(".new-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

bool move_into_free_place(const QString& finished, const QString& target) {
    // QFile::rename never replaces; asking first keeps its copying fallback from ever meeting an existing file.
    return !QFileInfo::exists(target) && QFile::rename(finished, target);
}

bool move_over(const QString& finished, const QString& target) {
    // QFile::rename refuses an existing target; the standard rename replaces it in one step on every platform.
    std::error_code error;
    std::filesystem::rename(std::filesystem::u8path(finished.toStdString()),
                            std::filesystem::u8path(target.toStdString()), error);
    return !error;
}

} // namespace quillet::store
