#include "app/store/backup_file.h"

#include "app/store/database.h"
#include "app/store/database_copy.h"
#include "app/store/database_file.h"
#include "app/store/file_install.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace quillet::store {
namespace {

// SQLite's primary result codes that tell a cause.
constexpr int kSqlitePermission = 3;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteCantOpen = 14;
constexpr int kSqliteNotADatabase = 26;

void set(BackupFault* fault, BackupFault::Kind kind, const QString& path, const QString& detail = QString()) {
    if (fault != nullptr) {
        fault->kind = kind;
        fault->path = path;
        fault->detail = detail;
    }
}

// Why SQLite could not write a new file in `folder`: the disk is full, the folder is not ours to write in, or what
// SQLite said.
void set_write_fault(BackupFault* fault, const QSqlError& error, const QString& folder, const QString& file,
                     qint64 needed) {
    const int code = error.nativeErrorCode().toInt();
    const QStorageInfo volume(folder);
    if (code == kSqliteFull || (volume.isValid() && volume.bytesAvailable() < needed)) {
        set(fault, BackupFault::Kind::no_room, folder, error.text());
    } else if (code == kSqlitePermission || code == kSqliteReadOnly || code == kSqliteCantOpen ||
               !QFileInfo(folder).isWritable()) {
        set(fault, BackupFault::Kind::no_permission, folder, error.text());
    } else {
        set(fault, BackupFault::Kind::other, file, error.text());
    }
}

// A sound backup passes the integrity check and holds at least one of the program's tables (an empty database
// replaces the configuration with nothing at all) and nothing the program does not make.
bool is_sound_backup(const QSqlDatabase& db, const QString& chosen, BackupFault* fault) {
    if (!passes_integrity_check(db)) {
        set(fault, BackupFault::Kind::damaged, chosen);
        return false;
    }
    const SchemaVerdict verdict = check_database_schema(db);
    if (!verdict.sound()) {
        set(fault, BackupFault::Kind::foreign, chosen);
        if (fault != nullptr) {
            fault->schema = verdict;
        }
        return false;
    }
    return true;
}

// Copies the chosen file, through SQLite, to `staged` beside the database and checks the copy: the file put in
// place is the very one that was checked. The chosen file may be the database itself or its safety copy.
bool stage_backup(const QString& chosen, const QString& staged, BackupFault* fault) {
    const QFileInfo info(chosen);
    // Opening a pipe or a device could wait for ever, or never end reading.
    if (!info.exists()) {
        set(fault, BackupFault::Kind::missing, chosen);
        return false;
    }
    if (!info.isFile()) {
        set(fault, BackupFault::Kind::not_regular, chosen);
        return false;
    }
    if (info.size() == 0) {
        set(fault, BackupFault::Kind::empty, chosen);
        return false;
    }
    if (!info.isReadable()) {
        set(fault, BackupFault::Kind::no_permission, chosen);
        return false;
    }
    // Checked as chosen too: a copy overlooks a malformed schema (VACUUM reads past it), so the copy alone would let
    // a file SQLite calls damaged replace the configuration.
    QSqlError error;
    bool sound_as_chosen = true;
    const bool copied = with_reading_connection(chosen, [&](const QSqlDatabase& db) {
        sound_as_chosen = passes_integrity_check(db, &error);
        return sound_as_chosen && copy_database(db, staged, &error);
    });
    if (!sound_as_chosen && error.type() == QSqlError::NoError) {
        set(fault, BackupFault::Kind::damaged, chosen);
    } else if (!copied) {
        const int code = error.nativeErrorCode().toInt();
        if (error.type() == QSqlError::NoError || code == kSqliteNotADatabase || code == kSqliteCorrupt) {
            set(fault, BackupFault::Kind::not_database, chosen, error.text());
        } else {
            set_write_fault(fault, error, QFileInfo(staged).absolutePath(), staged, info.size());
        }
    } else if (with_reading_connection(
                   staged, [&chosen, fault](const QSqlDatabase& db) { return is_sound_backup(db, chosen, fault); })) {
        return true;
    }
    remove_database_files(staged);
    return false;
}

} // namespace

QString fault_log_text(const BackupFault& fault) {
    const QString path = QDir::toNativeSeparators(fault.path);
    const QString said = fault.detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(fault.detail);
    switch (fault.kind) {
    case BackupFault::Kind::none:
        return QString();
    case BackupFault::Kind::exists:
        return path + QStringLiteral(" exists already");
    case BackupFault::Kind::no_folder:
        return QStringLiteral("the folder %1 does not exist").arg(path);
    case BackupFault::Kind::missing:
        return path + QStringLiteral(" does not exist");
    case BackupFault::Kind::no_permission:
        return QStringLiteral("no permission for %1").arg(path) + said;
    case BackupFault::Kind::no_room:
        return QStringLiteral("no room on the disk of %1").arg(path) + said;
    case BackupFault::Kind::not_regular:
        return path + QStringLiteral(" is not a regular file");
    case BackupFault::Kind::empty:
        return path + QStringLiteral(" is empty");
    case BackupFault::Kind::not_database:
        return path + QStringLiteral(" is not a database, or a damaged one") + said;
    case BackupFault::Kind::damaged:
        return path + QStringLiteral(" fails the integrity check");
    case BackupFault::Kind::foreign:
        return path + QStringLiteral(" holds what quillet does not make (%1)").arg(fault.schema.object);
    case BackupFault::Kind::not_replaced:
        return QStringLiteral("%1 could not be replaced or opened again").arg(path) + said;
    case BackupFault::Kind::replaced:
        return QStringLiteral("%1 was replaced by another program").arg(path);
    case BackupFault::Kind::other:
        return path + QStringLiteral(": ") + fault.detail;
    }
    return QString();
}

QString proposed_backup_name(const QDateTime& when) { return when.toString(QStringLiteral("ddMMyyyy_hhmmss")); }

QString with_backup_extension(const QString& path) {
    if (path.endsWith(QLatin1String(".tavo"), Qt::CaseInsensitive)) {
        return path;
    }
    return path + QStringLiteral(".tavo");
}

QString safety_copy_path(const QString& config_folder) { return config_folder + QStringLiteral("/db.bak"); }

bool write_backup(const QSqlDatabase& connection, const QString& target, BackupFault* fault) {
    const QFileInfo info(target);
    if (info.exists()) {
        set(fault, BackupFault::Kind::exists, target);
        return false;
    }
    if (!info.dir().exists()) {
        set(fault, BackupFault::Kind::no_folder, info.absolutePath());
        return false;
    }
    const QString fresh = new_file_beside(target);
    QSqlError error;
    if (!copy_database(connection, fresh, &error)) {
        set_write_fault(fault, error, info.absolutePath(), target, QFileInfo(connection.databaseName()).size());
    } else if (move_into_free_place(fresh, target)) {
        return true;
    } else {
        set(fault, QFileInfo::exists(target) ? BackupFault::Kind::exists : BackupFault::Kind::no_permission,
            QFileInfo::exists(target) ? target : info.absolutePath());
    }
    QFile::remove(fresh);
    return false;
}

RestoreResult restore_backup(QSqlDatabase& connection, const QString& config_folder, const QString& chosen,
                             BackupFault* fault) {
    // The file at the database's place is not the one the connection has: the user is asked about that first, and
    // the restore would lose whatever was put there.
    if (database_file_replaced(connection)) {
        set(fault, BackupFault::Kind::replaced, database_path(config_folder));
        return RestoreResult::refused;
    }
    const QString database = database_path(config_folder);
    // Only the program's own unfinished files carry these names, and one copy at a time works on this folder.
    remove_unfinished_beside(database);
    remove_unfinished_beside(safety_copy_path(config_folder));
    const QString staged = new_file_beside(database);
    if (!stage_backup(chosen, staged, fault)) {
        return RestoreResult::refused;
    }
    // Made through the open connection, so it holds every commit, also those still in the log.
    const QString safety_copy = safety_copy_path(config_folder);
    QSqlError copy_error;
    QString move_error;
    if (!copy_database_over(connection, safety_copy, &copy_error, &move_error)) {
        if (copy_error.type() != QSqlError::NoError) {
            set_write_fault(fault, copy_error, config_folder, safety_copy, QFileInfo(database).size());
        } else {
            set(fault, BackupFault::Kind::other, safety_copy, move_error);
        }
        remove_database_files(staged);
        return RestoreResult::refused;
    }
    close_database(connection);
    QString not_moved;
    const bool installed = install_staged_database(staged, database, &not_moved);
    if (!installed) {
        set(fault, BackupFault::Kind::not_replaced, database, not_moved);
    }
    const bool reopened = open_database(connection, config_folder) == 0;
    if (installed && !reopened) {
        set(fault, BackupFault::Kind::not_replaced, database);
    }
    return installed && reopened ? RestoreResult::restored : RestoreResult::failed;
}

} // namespace quillet::store
