#include "app/store/database.h"

#include "app/store/statement_log.h"

#include <QDebug>
#include <QSqlQuery>

namespace quillet::store {

QString database_path(const QString& config_folder) { return config_folder + QStringLiteral("/db.sqlite"); }

int open_database(QSqlDatabase& connection, const QString& config_folder) {
    connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    connection.setDatabaseName(database_path(config_folder));
    if (!connection.open()) {
        qInfo("db init failed");
        return -1;
    }
    // A database that cannot switch (a read-only folder, say) keeps its rollback journal and works as before.
    QSqlQuery query(connection);
    exec_logged(query, QStringLiteral("PRAGMA journal_mode=WAL"), "failed to set journal mode");
    exec_logged(query, QStringLiteral("PRAGMA synchronous=NORMAL"), "failed to set synchronous mode");
    return 0;
}

void close_database(QSqlDatabase& connection) {
    const QString name = connection.connectionName();
    connection.close();
    // The registry refuses to forget a connection while a handle to it is still alive.
    connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

bool checkpoint_database(const QSqlDatabase& connection) {
    QSqlQuery query(connection);
    if (!exec_logged(query, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), "failed to checkpoint database")) {
        return false;
    }
    // The pragma answers (busy, log frames, checkpointed frames); busy 1 means the log could not be folded back.
    return query.next() && query.value(0).toInt() == 0;
}

} // namespace quillet::store
