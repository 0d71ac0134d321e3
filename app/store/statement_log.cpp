#include "app/store/statement_log.h"

#include <QDebug>

namespace quillet::store {
namespace {

bool report(bool ok, const char* failure_line) {
    if (!ok && failure_line != nullptr) {
        qDebug("%s", failure_line);
    }
    return ok;
}

} // namespace

bool exec_logged(QSqlQuery& query, const QString& statement, const char* failure_line) {
    return report(query.exec(statement), failure_line);
}

bool exec_logged(QSqlQuery& query, const char* failure_line) { return report(query.exec(), failure_line); }

bool exec_bound(QSqlQuery& query, const QString& statement, std::initializer_list<QVariant> values,
                const char* failure_line) {
    if (!query.prepare(statement)) {
        return report(false, failure_line);
    }
    for (const QVariant& value : values) {
        query.addBindValue(value);
    }
    return exec_logged(query, failure_line);
}

} // namespace quillet::store
