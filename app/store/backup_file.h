#pragma once
// The file side of backup and restore: a backup is a byte copy of config/db.sqlite; a restore puts a chosen
// backup in its place, keeping the previous database as config/db.bak. Nothing here touches widgets, so the
// main window only asks and reports.

#include <QDateTime>
#include <QString>

namespace quillet::store {

// The file name a backup dialog proposes: local date and time as ddMMyyyy_hhmmss, no folder, no extension.
QString proposed_backup_name(const QDateTime& when);

// The chosen backup path with ".tavo" added when the name does not end with it already.
QString with_backup_extension(const QString& path);

// Copies the database file to `target`; never overwrites an existing file. The caller folds the write-ahead log
// into the file first, so the copy is complete while the database stays open.
bool copy_backup(const QString& database, const QString& target);

// True when `path` is an SQLite database that passes SQLite's integrity check. An empty file, garbage or an
// unreadable file is not one.
bool is_valid_database(const QString& path);

// Where a restore keeps the database it replaced, inside a config folder (see config_folder.h).
QString safety_copy_path(const QString& config_folder);

// Where a chosen backup waits, checked, until it replaces the database.
QString staged_backup_path(const QString& database);

// Copies the chosen backup next to the database and checks the copy. True when the staged file is ready to
// replace the database; otherwise nothing is left behind. The database itself is not touched, so this runs
// before the connection is closed; it also works when the chosen file is the database or its safety copy.
bool stage_backup(const QString& chosen, const QString& database);

enum class InstallResult {
    installed,    // the staged backup is the database now; the previous one is the safety copy
    kept_current, // the database could not be replaced; it is as it was (put back from the safety copy if needed)
};

// With the connection closed: replaces the safety copy with the current database, then the database with the
// staged backup. Every step is tried once. A leftover write-ahead log of the old database is removed so that it
// cannot be replayed into the new file. The staged file is gone afterwards in every case.
InstallResult install_staged_backup(const QString& database, const QString& safety_copy);

} // namespace quillet::store
