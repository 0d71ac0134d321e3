#include "app/store/backup_file.h"

#include "app/store/database.h"
#include "app/store/database_copy.h"
#include "app/store/database_file.h"
#include "app/store/file_install.h"
#include "app/store/schema_check.h"

#include <QFile>
#include <QFileInfo>

namespace quillet::store {
namespace {

// A sound backup holds at least one of the program's tables: an empty database replaces the configuration with
// nothing at all.
bool is_sound_backup(const QSqlDatabase& db) { return passes_integrity_check(db) && check_database_schema(db).sound(); }

// Copies the chosen file, through SQLite, to `staged` beside the database and checks the copy: the file put in
// place is the very one that was checked. The chosen file may be the database itself or its safety copy.
bool stage_backup(const QString& chosen, const QString& staged) {
    const QFileInfo info(chosen);
    // Opening a pipe or a device could wait for ever, or never end reading.
    if (!info.isFile() || info.size() == 0) {
        return false;
    }
    // Checked as chosen too: a copy overlooks a malformed schema (VACUUM reads past it), so the copy alone would let
    // a file SQLite calls damaged replace the configuration.
    const bool copied = with_reading_connection(
        chosen, [&staged](const QSqlDatabase& db) { return passes_integrity_check(db) && copy_database(db, staged); });
    if (copied && with_reading_connection(staged, is_sound_backup)) {
        return true;
    }
    remove_database_files(staged);
    return false;
}

} // namespace

QString proposed_backup_name(const QDateTime& when) { return when.toString(QStringLiteral("ddMMyyyy_hhmmss")); }

QString with_backup_extension(const QString& path) {
    if (path.endsWith(QLatin1String(".tavo"), Qt::CaseInsensitive)) {
        return path;
    }
    return path + QStringLiteral(".tavo");
}

QString safety_copy_path(const QString& config_folder) { return config_folder + QStringLiteral("/db.bak"); }

bool write_backup(const QSqlDatabase& connection, const QString& target) {
    if (QFileInfo::exists(target)) {
        return false;
    }
    const QString fresh = new_file_beside(target);
    if (copy_database(connection, fresh) && move_into_free_place(fresh, target)) {
        return true;
    }
    QFile::remove(fresh);
    return false;
}

RestoreResult restore_backup(QSqlDatabase& connection, const QString& config_folder, const QString& chosen) {
    // The file at the database's place is not the one the connection has: the user is asked about that first, and
    // the restore would lose whatever was put there.
    if (database_file_replaced(connection)) {
        return RestoreResult::refused;
    }
    const QString database = database_path(config_folder);
    // Only the program's own unfinished files carry these names, and one copy at a time works on this folder.
    remove_unfinished_beside(database);
    remove_unfinished_beside(safety_copy_path(config_folder));
    const QString staged = new_file_beside(database);
    if (!stage_backup(chosen, staged)) {
        return RestoreResult::refused;
    }
    // Made through the open connection, so it holds every commit, also those still in the log.
    if (!copy_database_over(connection, safety_copy_path(config_folder))) {
        remove_database_files(staged);
        return RestoreResult::refused;
    }
    close_database(connection);
    const bool installed = install_staged_database(staged, database);
    const bool reopened = open_database(connection, config_folder) == 0;
    return installed && reopened ? RestoreResult::restored : RestoreResult::failed;
}

} // namespace quillet::store
