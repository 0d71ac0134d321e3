#pragma once
// Every statement of the store runs through here, so a failure writes exactly its own fixed line to the debug
// log (category "default") and nothing else; a null line means the statement logs nothing.

#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>

namespace quillet::store {

// Runs a statement text that carries no parameters.
bool exec_logged(QSqlQuery& query, const QString& statement, const char* failure_line);

// Runs a query already prepared and bound.
bool exec_logged(QSqlQuery& query, const char* failure_line);

// Prepares the statement, binds the values in order and runs it.
bool exec_bound(QSqlQuery& query, const QString& statement, std::initializer_list<QVariant> values,
                const char* failure_line);

} // namespace quillet::store
