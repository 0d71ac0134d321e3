#pragma once
// The file side of backup and restore. A backup is a copy of the whole database made through SQLite; a restore
// puts a checked copy of a chosen backup in the database's place, keeping the database it replaces as the safety
// copy config/db.bak. Nothing here touches widgets, so the main window only asks and reports.

#include "app/store/schema_check.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace quillet::store {

// Why a backup was not written or a restore did not happen, as far as the program can tell.
struct BackupFault {
    enum class Kind {
        none,
        exists,        // a backup: a file of that name is there already, and a backup never replaces one
        no_folder,     // a backup: the folder chosen does not exist
        missing,       // a restore: the chosen file does not exist
        no_permission, // a folder the program may not write in (`path`), or a chosen file it may not read
        no_room,       // the disk holding `path` is full
        not_regular,   // a restore: the chosen file is a pipe, a device or a folder
        empty,         // a restore: the chosen file is empty
        not_database,  // a restore: the chosen file is no SQLite database, or a damaged one
        damaged,       // a restore: the chosen database fails SQLite's integrity check
        foreign,       // a restore: the chosen database holds what the program does not make (`schema`)
        not_replaced,  // a restore: the database could not be replaced by the backup, or not opened again
        replaced,      // a restore: another program put a file at the database's place; that is settled first
        other,         // anything else; `detail` says what SQLite or the system answered
    };
    Kind kind = Kind::none;
    // The file or folder it is about, in the program's form (forward slashes).
    QString path;
    SchemaVerdict schema;
    // What SQLite or the system answered, where it said anything.
    QString detail;
};

// The fault in plain English with its path, for the log.
QString fault_log_text(const BackupFault& fault);

// The file name a backup dialog proposes: local date and time as ddMMyyyy_hhmmss, no folder, no extension.
QString proposed_backup_name(const QDateTime& when);

// The chosen backup path with ".tavo" added when the name does not end with it already.
QString with_backup_extension(const QString& path);

// Where a restore keeps the database it replaced, inside a config folder (see config_folder.h).
QString safety_copy_path(const QString& config_folder);

// Writes the open database, its latest commits included, to `target`. Never replaces an existing file, and a
// failure leaves nothing behind; `fault`, when given, says why.
bool write_backup(const QSqlDatabase& connection, const QString& target, BackupFault* fault = nullptr);

enum class RestoreResult {
    restored, // the backup is the database now, and open; the database before it is the safety copy
    refused,  // nothing changed, the connection is still open
    failed,   // the database could not be replaced or opened again: the lists must be read anew
};

// Replaces the configuration with the chosen backup. Refused with nothing changed: a chosen file that is not a
// regular one (a pipe, a device, a folder), is empty, is no sound SQLite database, or holds anything the program
// does not make (see check_schema); and any restore whose safety copy cannot be written. Each new file is written
// beside its place and moved in, so the database and the safety copy are at every moment either the old file or the
// new one. Unless restored, `fault` (when given) says why.
RestoreResult restore_backup(QSqlDatabase& connection, const QString& config_folder, const QString& chosen,
                             BackupFault* fault = nullptr);

} // namespace quillet::store
