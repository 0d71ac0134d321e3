#pragma once
// The file side of backup and restore. A backup is a copy of the whole database made through SQLite; a restore
// puts a checked copy of a chosen backup in the database's place, keeping the database it replaces as the safety
// copy config/db.bak. Nothing here touches widgets, so the main window only asks and reports.

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace quillet::store {

// The file name a backup dialog proposes: local date and time as ddMMyyyy_hhmmss, no folder, no extension.
QString proposed_backup_name(const QDateTime& when);

// The chosen backup path with ".tavo" added when the name does not end with it already.
QString with_backup_extension(const QString& path);

// Where a restore keeps the database it replaced, inside a config folder (see config_folder.h).
QString safety_copy_path(const QString& config_folder);

// Writes the open database, its latest commits included, to `target`. Never replaces an existing file, and a
// failure leaves nothing behind.
bool write_backup(const QSqlDatabase& connection, const QString& target);

enum class RestoreResult {
    restored, // the backup is the database now, and open; the database before it is the safety copy
    refused,  // nothing changed, the connection is still open
    failed,   // the database could not be replaced or opened again: the lists must be read anew
};

// Replaces the configuration with the chosen backup. Refused with nothing changed: a chosen file that is not a
// regular one (a pipe, a device, a folder), is empty, is no sound SQLite database, or holds anything the program
// does not make (see check_schema); and any restore whose safety copy cannot be written. Each new file is written
// beside its place and moved in, so the database and the safety copy are at every moment either the old file or the
// new one.
RestoreResult restore_backup(QSqlDatabase& connection, const QString& config_folder, const QString& chosen);

} // namespace quillet::store
