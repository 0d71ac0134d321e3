#include "app/store/statement_log.h"

#include "app/store/database_file.h"

#include <QDebug>
#include <QDir>
#include <QSqlDriver>
#include <QStringList>

Q_LOGGING_CATEGORY(quillet_store_log, "quillet.store")

namespace quillet::store {
namespace {

const char* const kReplacedReason = "the database file was replaced by another program";

// Every write transaction of the store is one of its statements: looking before each write is looking before
// each write transaction. A database file another program replaced takes no more writes.
bool may_run(const QSqlQuery& query, const QString& statement) {
    return !statement_writes(statement) || !database_file_replaced(query.driver());
}

// The file of the connection a query runs on. A query knows only its driver; the store's few connections are
// looked through only when a failure is to be logged.
QString connection_file(const QSqlDriver* driver) {
    for (const QString& name : QSqlDatabase::connectionNames()) {
        const QSqlDatabase connection = QSqlDatabase::database(name, false);
        if (connection.driver() == driver) {
            return QDir::toNativeSeparators(connection.databaseName());
        }
    }
    return QStringLiteral("(no connection)");
}

QString reason_of(const QSqlError& error) {
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("the driver gave no reason") : text;
}

// The fixed line first, as it always was, then its cause in a category of its own. The statement is its text with
// its placeholders: bound values may be the user's own texts and stay out of the log.
bool log_failure(const QString& path, const QString& statement, const QString& reason, const char* failure_line) {
    if (failure_line != nullptr) {
        qDebug("%s", failure_line);
        qCWarning(quillet_store_log, "database %s: \"%s\" failed: %s", qUtf8Printable(path), qUtf8Printable(statement),
                  qUtf8Printable(reason));
    }
    return false;
}

bool run(QSqlQuery& query, const QString& statement, bool prepared, const char* failure_line) {
    if (!may_run(query, statement)) {
        return log_failure(connection_file(query.driver()), statement, QString::fromUtf8(kReplacedReason),
                           failure_line);
    }
    if (prepared ? query.exec() : query.exec(statement)) {
        return true;
    }
    return log_failure(connection_file(query.driver()), statement, reason_of(query.lastError()), failure_line);
}

bool log_transaction_failure(const QSqlDatabase& connection, const char* step, const char* failure_line) {
    return log_failure(QDir::toNativeSeparators(connection.databaseName()), QString::fromUtf8(step),
                       reason_of(connection.lastError()), failure_line);
}

} // namespace

bool logged(bool ok, const QSqlQuery& query, const char* failure_line) {
    return ok ||
           log_failure(connection_file(query.driver()), query.lastQuery(), reason_of(query.lastError()), failure_line);
}

bool begin_logged(QSqlDatabase& connection, const char* failure_line) {
    return connection.transaction() || log_transaction_failure(connection, "begin transaction", failure_line);
}

bool commit_logged(QSqlDatabase& connection, const char* failure_line) {
    if (connection.commit()) {
        return true;
    }
    log_transaction_failure(connection, "commit", failure_line);
    // SQLite keeps a transaction whose commit it refused: left open, it would take in every later write unsaved.
    if (!connection.rollback()) {
        qCWarning(quillet_store_log, "database %s: \"rollback\" failed: %s",
                  qUtf8Printable(QDir::toNativeSeparators(connection.databaseName())),
                  qUtf8Printable(reason_of(connection.lastError())));
    }
    return false;
}

bool exec_logged(QSqlQuery& query, const QString& statement, const char* failure_line) {
    return run(query, statement, false, failure_line);
}

bool exec_logged(QSqlQuery& query, const char* failure_line) {
    return run(query, query.lastQuery(), true, failure_line);
}

bool exec_bound(QSqlQuery& query, const QString& statement, std::initializer_list<QVariant> values,
                const char* failure_line) {
    if (!query.prepare(statement)) {
        return log_failure(connection_file(query.driver()), statement, reason_of(query.lastError()), failure_line);
    }
    for (const QVariant& value : values) {
        query.addBindValue(value);
    }
    return exec_logged(query, failure_line);
}

bool has_table(const QSqlDatabase& db, const QString& table, const char* failure_line, bool& found) {
    QSqlQuery query(db);
    if (!exec_bound(query, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"), {table},
                    failure_line)) {
        return false;
    }
    found = query.next();
    return true;
}

TableRead exec_read(const QSqlDatabase& db, QSqlQuery& query, const QString& statement,
                    std::initializer_list<QVariant> values, const QString& table, const char* failure_line) {
    if (exec_bound(query, statement, values, nullptr)) {
        return TableRead::rows;
    }
    // Only a database that answers that the table is not there holds nothing; one that cannot say has failed.
    // The cause logged is the read's own, which `query` still holds.
    bool found = true;
    if (has_table(db, table, nullptr, found) && !found) {
        return TableRead::missing;
    }
    log_failure(connection_file(query.driver()), statement, reason_of(query.lastError()), failure_line);
    return TableRead::failed;
}

} // namespace quillet::store
