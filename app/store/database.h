#pragma once
// The connection to config/db.sqlite: Qt's default connection with the SQLite driver, open for the life of the
// process.
//
// The database runs SQLite's write-ahead log with synchronous=NORMAL: a recorded macro writes one row per input
// event, and each of those commits would otherwise wait for the disk. A crash or power cut can lose the last few
// commits but never corrupts the file. Recent commits may sit in config/db.sqlite-wal, and SQLite's locks belong to
// the process: any other opening and closing of db.sqlite inside the program would drop them, and the next program
// that looks at the database would then delete the log the program still writes to. So the file is only ever read
// through SQLite (copy_database), and replaced only while the connection is closed.

#include "app/store/schema_check.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace quillet::store {

// Path of the database inside a config folder (forward slashes; see config_folder.h).
QString database_path(const QString& config_folder);

// Registers the default connection, points it at config_folder + "/db.sqlite" and opens it, after checking that it
// holds only what the program makes (an empty database is what a fresh start makes, and passes), then migrates one
// an older program made (migration.h). 0 on success. On failure "db init failed" at information level and -1: a
// database that was refused is closed again before anything is written to it, and `refused` (when given) tells why;
// one that cannot be migrated is closed again with the migration rolled back.
int open_database(QSqlDatabase& connection, const QString& config_folder, SchemaVerdict* refused = nullptr);

// Closes the connection and removes it from Qt's registry, so the file may be replaced and reopened.
void close_database(QSqlDatabase& connection);

// Writes everything committed in the open database, the write-ahead log included, into `new_file` as one
// consistent database, whatever other connections read or write meanwhile. `new_file` must not exist yet. A failure
// is logged with the statement and SQLite's reason, unless the caller takes the reason in `error` to say it itself.
bool copy_database(const QSqlDatabase& connection, const QString& new_file, QSqlError* error = nullptr);

} // namespace quillet::store
