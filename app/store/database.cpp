#include "app/store/database.h"

#include "app/store/database_file.h"
#include "app/store/file_identity.h"
#include "app/store/migration.h"
#include "app/store/replaced_database.h"
#include "app/store/statement_log.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace quillet::store {
namespace {

// Why the program does not start on a database, for the log.
QString refusal_reason(const SchemaVerdict& verdict) {
    switch (verdict.fault) {
    case SchemaFault::unknown_table:
        return QStringLiteral("it holds the table \"%1\", which quillet does not make").arg(verdict.object);
    case SchemaFault::wrong_columns:
        return QStringLiteral("its table \"%1\" has other columns than quillet makes").arg(verdict.object);
    case SchemaFault::view:
        return QStringLiteral("it holds the view \"%1\"").arg(verdict.object);
    case SchemaFault::trigger:
        return QStringLiteral("it holds the trigger \"%1\"").arg(verdict.object);
    case SchemaFault::unreadable:
    case SchemaFault::no_program_tables:
    case SchemaFault::none:
        break;
    }
    return QStringLiteral("it is not a database, or a damaged one");
}

} // namespace

QString database_path(const QString& config_folder) { return config_folder + QStringLiteral("/db.sqlite"); }

int open_database(QSqlDatabase& connection, const QString& config_folder, SchemaVerdict* refused) {
    connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    connection.setDatabaseName(database_path(config_folder));
    if (!connection.open()) {
        qInfo("db init failed");
        qWarning("database %s not opened: %s", qUtf8Printable(QDir::toNativeSeparators(connection.databaseName())),
                 qUtf8Printable(connection.lastError().text()));
        return -1;
    }
    // SQLite opens the file at once: what the path names now is the file the connection has.
    const std::optional<FileIdentity> opened = file_identity(connection.databaseName());
    // Checked before the journal mode is set, the only write here: a refused database stays exactly as it was. A
    // trigger left in it would otherwise run on the program's next write.
    const SchemaVerdict verdict = check_database_schema(connection);
    if (!verdict.sound() && verdict.fault != SchemaFault::no_program_tables) {
        if (refused != nullptr) {
            *refused = verdict;
        }
        qWarning("database %s not used: %s", qUtf8Printable(QDir::toNativeSeparators(connection.databaseName())),
                 qUtf8Printable(refusal_reason(verdict)));
        close_database(connection);
        qInfo("db init failed");
        return -1;
    }
    // A database that cannot switch (a read-only folder, say) keeps its rollback journal and works as before.
    QSqlQuery query(connection);
    exec_logged(query, QStringLiteral("PRAGMA journal_mode=WAL"), "failed to set journal mode");
    exec_logged(query, QStringLiteral("PRAGMA synchronous=NORMAL"), "failed to set synchronous mode");
    // The statements of the store name the newer columns and tables: a database left in the older form would read
    // as holding no bindings at all.
    if (!migrate_database(connection)) {
        close_database(connection);
        qInfo("db init failed");
        return -1;
    }
    watch_database_file(connection, opened);
    return 0;
}

void close_database(QSqlDatabase& connection) {
    // What the window showed lives on only in this connection once its file lost its name: kept as the safety
    // copy, it outlives the program, and the next start opens the new file alone.
    if (database_file_replaced(connection)) {
        set_aside_shown(connection, QFileInfo(connection.databaseName()).path());
    }
    forget_database_file(connection);
    const QString name = connection.connectionName();
    connection.close();
    // The registry refuses to forget a connection while a handle to it is still alive.
    connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

bool copy_database(const QSqlDatabase& connection, const QString& new_file, QSqlError* error) {
    QSqlQuery query(connection);
    // VACUUM INTO reads one snapshot through SQLite, like any reader, and writes a compact file from it.
    const bool copied = exec_bound(query, QStringLiteral("VACUUM INTO ?"), {new_file},
                                   error == nullptr ? "failed to copy database" : nullptr);
    if (!copied && error != nullptr) {
        *error = query.lastError();
    }
    return copied;
}

} // namespace quillet::store
