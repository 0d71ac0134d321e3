#pragma once
// The connection to config/db.sqlite: Qt's default connection with the SQLite driver, open for the life of the
// process.
//
// The database runs SQLite's write-ahead log with synchronous=NORMAL: a recorded macro writes one row per input
// event, and each of those commits would otherwise wait for the disk. A crash or power cut can lose the last few
// commits but never corrupts the file. Because recent commits may sit in config/db.sqlite-wal, anything that copies
// db.sqlite as bytes must call checkpoint_database first; anything that replaces db.sqlite must close_database
// first (closing the last connection folds the log back and removes it) and remove a leftover -wal/-shm beside the
// file before the new file is opened.

#include <QSqlDatabase>
#include <QString>

namespace quillet::store {

// Path of the database inside a config folder (forward slashes; see config_folder.h).
QString database_path(const QString& config_folder);

// Registers the default connection, points it at config_folder + "/db.sqlite" and opens it.
// 0 on success; on failure "db init failed" at information level and -1.
int open_database(QSqlDatabase& connection, const QString& config_folder);

// Closes the connection and removes it from Qt's registry, so the file may be replaced and reopened.
void close_database(QSqlDatabase& connection);

// Folds the write-ahead log into db.sqlite and empties it, so that a byte copy of db.sqlite alone is complete.
// true when the log was fully written back.
bool checkpoint_database(const QSqlDatabase& connection);

} // namespace quillet::store
