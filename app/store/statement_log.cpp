#include "app/store/statement_log.h"

#include "app/store/database_file.h"

#include <QDebug>
#include <QSqlDriver>

namespace quillet::store {
namespace {

// Every write transaction of the store is one of its statements: looking before each write is looking before
// each write transaction. A database file another program replaced takes no more writes.
bool may_run(const QSqlQuery& query, const QString& statement) {
    return !statement_writes(statement) || !database_file_replaced(query.driver());
}

} // namespace

bool logged(bool ok, const char* failure_line) {
    if (!ok && failure_line != nullptr) {
        qDebug("%s", failure_line);
    }
    return ok;
}

bool exec_logged(QSqlQuery& query, const QString& statement, const char* failure_line) {
    return logged(may_run(query, statement) && query.exec(statement), failure_line);
}

bool exec_logged(QSqlQuery& query, const char* failure_line) {
    return logged(may_run(query, query.lastQuery()) && query.exec(), failure_line);
}

bool exec_bound(QSqlQuery& query, const QString& statement, std::initializer_list<QVariant> values,
                const char* failure_line) {
    if (!query.prepare(statement)) {
        return logged(false, failure_line);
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
    bool found = true;
    if (has_table(db, table, nullptr, found) && !found) {
        return TableRead::missing;
    }
    logged(false, failure_line);
    return TableRead::failed;
}

} // namespace quillet::store
