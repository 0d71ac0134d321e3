#pragma once
// Every statement of the store runs through here, so a failure writes exactly its own fixed line to the debug
// log (category "default"), and right after it one warning in category "quillet.store" that names the database
// file, the statement (its text with its placeholders, never the bound values) or the transaction step, and the
// reason; a null line means the statement logs nothing. A statement that would write to a database file another
// program has replaced is not run and fails (see database_file.h).

#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>

Q_DECLARE_LOGGING_CATEGORY(quillet_store_log)

namespace quillet::store {

// Logs the failure line when `ok` is false, with the statement `query` holds and the driver's reason; returns `ok`.
bool logged(bool ok, const QSqlQuery& query, const char* failure_line);

// Begins a transaction, or commits the one begun; a failure logs the failure line, with the step and the reason. A
// commit that fails rolls the transaction back: nothing of it is kept, and the connection takes a new one.
bool begin_logged(QSqlDatabase& connection, const char* failure_line);
bool commit_logged(QSqlDatabase& connection, const char* failure_line);

// Runs a statement text that carries no parameters.
bool exec_logged(QSqlQuery& query, const QString& statement, const char* failure_line);

// Runs a query already prepared and bound.
bool exec_logged(QSqlQuery& query, const char* failure_line);

// Prepares the statement, binds the values in order and runs it.
bool exec_bound(QSqlQuery& query, const QString& statement, std::initializer_list<QVariant> values,
                const char* failure_line);

// A read of one table (prepared, bound, run), for a reader that must tell "nothing stored" from "cannot be read":
// a table that does not exist holds nothing and logs nothing; a table that exists but cannot be read logs the
// failure line.
// Whether the database holds `table`: false with `found` set when it could not say (the failure line is logged).
bool has_table(const QSqlDatabase& db, const QString& table, const char* failure_line, bool& found);

enum class TableRead { rows, missing, failed };
TableRead exec_read(const QSqlDatabase& db, QSqlQuery& query, const QString& statement,
                    std::initializer_list<QVariant> values, const QString& table, const char* failure_line);

// Hands every row of a query that ran to `read_row`; false, with the failure line logged, when the rows end on an
// error rather than at their end.
template <typename ReadRow>
bool read_rows(QSqlQuery& query, const char* failure_line, ReadRow read_row) {
    while (query.next()) {
        read_row(query);
    }
    return logged(query.lastError().type() == QSqlError::NoError, query, failure_line);
}

// Runs a statement text that carries no parameters and hands every row to `read_row`; false, with the failure line
// logged, when the statement fails or its rows end on an error.
template <typename ReadRow>
bool select_rows(const QSqlDatabase& db, const QString& statement, const char* failure_line, ReadRow read_row) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    return exec_logged(query, statement, failure_line) && read_rows(query, failure_line, read_row);
}

// Reads every row of `table` through exec_read and read_rows: true with the rows handed over, or with none when
// the table does not exist; false when it cannot be read.
template <typename ReadRow>
bool read_table(const QSqlDatabase& db, const QString& statement, std::initializer_list<QVariant> values,
                const QString& table, const char* failure_line, ReadRow read_row) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    switch (exec_read(db, query, statement, values, table, failure_line)) {
    case TableRead::rows:
        return read_rows(query, failure_line, read_row);
    case TableRead::missing:
        return true;
    case TableRead::failed:
        break;
    }
    return false;
}

} // namespace quillet::store
