#pragma once
// The open database and the file its path names. Another program (a sync tool, a restore by hand) may rename a new
// file over config/db.sqlite while the program runs. The connection then goes on reading and writing the old file,
// which has no name any more, and its write-ahead log and shared memory, which still sit at the path beside the new
// file. SQLite, there or at the next start, would read that log as the new file's: what the other program wrote
// would be hidden behind it, or a larger file damaged. So once the path is seen to name another file, nothing more
// is written through the connection, and its log and shared memory are moved away from the path at once; the
// window then asks the user which configuration to keep (replaced_database.h).
//
// Only connections opened by open_database are watched; GUI thread only.

#include "app/store/file_identity.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QSqlDriver;

namespace quillet::store {

// Remembers that `connection` opened the file `opened` at its database name, and which log and shared memory at the
// path are its own now.
void watch_database_file(const QSqlDatabase& connection, std::optional<FileIdentity> opened);

// Stops watching `connection` (before it is closed, or once its replacement is settled).
void forget_database_file(const QSqlDatabase& connection);

// Whether the database name of the connection behind `driver` no longer names the file it opened. The first look
// that finds so logs the path, moves the log and shared memory found at the path aside (unless they are known to be
// another file's, come with the new one), and calls the handler; from then on the answer stays true without
// looking. False for a connection that is not watched.
bool database_file_replaced(const QSqlDriver* driver);
bool database_file_replaced(const QSqlDatabase& connection);

// The names the connection's log and shared memory were moved to (empty before a replacement was found).
QStringList moved_aside_files(const QSqlDatabase& connection);

// Called once for each replacement found, from inside whatever store call found it: it should only arrange for the
// question to be asked once that call is over.
void set_database_replaced_handler(std::function<void()> handler);

// Whether a statement text of the store may change the database it runs on: anything but a query, a pragma that
// only reads, and a copy made with VACUUM INTO. Anything not known to read counts as a write.
bool statement_writes(const QString& statement);

} // namespace quillet::store
