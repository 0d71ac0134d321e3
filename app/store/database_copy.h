#pragma once
// Copies of whole databases made through SQLite, for backup, restore and a replaced database file: each copy is one
// consistent snapshot, its write-ahead log included, whatever other connections do meanwhile.

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <functional>

namespace quillet::store {

// Runs `work` on a read-only connection of its own to `path`, so the program's default connection is neither used
// nor disturbed; false when the file does not open or `work` says so.
bool with_reading_connection(const QString& path, const std::function<bool(const QSqlDatabase&)>& work);

// SQLite's integrity check answers "ok". When it could not run at all (no database), `error` (when given) holds
// SQLite's reason.
bool passes_integrity_check(const QSqlDatabase& db, QSqlError* error = nullptr);

// Removes a database file and the files SQLite may keep beside it.
void remove_database_files(const QString& database);

// Writes the database of `connection` to `target`, replacing the file there in one step; a failure leaves
// `target` as it was and nothing beside it. When the caller takes the reason, it is SQLite's in `copy_error` when
// the copy failed, else the system's in `move_error` (the copy is then not logged: the caller says it).
bool copy_database_over(const QSqlDatabase& connection, const QString& target, QSqlError* copy_error = nullptr,
                        QString* move_error = nullptr);

// With the connections to `database` closed: moves a staged database over it in one step, removing the log and
// shared memory beside it first, whose content the caller has copied elsewhere (replayed into the staged file they
// would damage it). On failure the staged file is removed and `database` may have lost only those two; `error`,
// when given, says why the move failed.
bool install_staged_database(const QString& staged, const QString& database, QString* error = nullptr);

} // namespace quillet::store
