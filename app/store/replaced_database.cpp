#include "app/store/replaced_database.h"

#include "app/store/database.h"
#include "app/store/database_copy.h"
#include "app/store/database_file.h"
#include "app/store/file_install.h"
#include "app/store/schema_check.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quillet::store {
namespace {

// What open_database starts on (an empty database included), and sound through and through.
bool is_startable(const QSqlDatabase& db) {
    const SchemaVerdict verdict = check_database_schema(db);
    return (verdict.sound() || verdict.fault == SchemaFault::no_program_tables) && passes_integrity_check(db);
}

NewDatabaseFile look_at(const QString& database) {
    const QFileInfo info(database);
    if (!info.exists()) {
        return NewDatabaseFile::missing;
    }
    // Opening a pipe or a device could wait for ever.
    if (!info.isFile()) {
        return NewDatabaseFile::unusable;
    }
    return with_reading_connection(database, is_startable) ? NewDatabaseFile::usable : NewDatabaseFile::unusable;
}

// The new file, whatever it holds, to the safety copy.
bool copy_new_file_aside(const QString& database, const QString& safety_copy) {
    if (!QFileInfo(database).isFile()) {
        return !QFileInfo::exists(database);
    }
    if (with_reading_connection(
            database, [&safety_copy](const QSqlDatabase& db) { return copy_database_over(db, safety_copy); })) {
        return true;
    }
    const QString fresh = new_file_beside(safety_copy);
    if (QFile::copy(database, fresh) && move_over(fresh, safety_copy)) {
        return true;
    }
    QFile::remove(fresh);
    return false;
}

RestoreResult reopen(QSqlDatabase& connection, const QString& config_folder, bool installed) {
    const bool reopened = open_database(connection, config_folder) == 0;
    return installed && reopened ? RestoreResult::restored : RestoreResult::failed;
}

} // namespace

SetAside set_aside_shown(const QSqlDatabase& connection, const QString& config_folder) {
    SetAside result;
    const QString safety_copy = safety_copy_path(config_folder);
    remove_unfinished_beside(safety_copy);
    result.shown_kept = copy_database_over(connection, safety_copy);
    if (result.shown_kept) {
        for (const QString& file : moved_aside_files(connection)) {
            QFile::remove(file);
        }
        qWarning("the configuration shown is kept in %s", qPrintable(QDir::toNativeSeparators(safety_copy)));
    } else {
        qWarning("the configuration shown could not be kept in %s", qPrintable(QDir::toNativeSeparators(safety_copy)));
    }
    result.new_file = look_at(database_path(config_folder));
    return result;
}

RestoreResult load_new_database(QSqlDatabase& connection, const QString& config_folder) {
    if (look_at(database_path(config_folder)) != NewDatabaseFile::usable) {
        return RestoreResult::refused;
    }
    // Settled: closing must not keep the shown configuration again over the safety copy.
    forget_database_file(connection);
    close_database(connection);
    return reopen(connection, config_folder, true);
}

RestoreResult keep_shown_database(QSqlDatabase& connection, const QString& config_folder) {
    const QString database = database_path(config_folder);
    remove_unfinished_beside(database);
    remove_unfinished_beside(safety_copy_path(config_folder));
    const QString staged = new_file_beside(database);
    if (!copy_database(connection, staged)) {
        remove_database_files(staged);
        return RestoreResult::refused;
    }
    if (!copy_new_file_aside(database, safety_copy_path(config_folder))) {
        remove_database_files(staged);
        return RestoreResult::refused;
    }
    forget_database_file(connection);
    close_database(connection);
    return reopen(connection, config_folder, install_staged_database(staged, database));
}

} // namespace quillet::store
