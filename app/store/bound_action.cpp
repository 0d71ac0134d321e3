#include "app/store/bound_action.h"

#include <QVariant>

namespace quillet::store {

void read_action_values(const QSqlQuery& query, int first, ActionValues& into) {
    into.macro = query.value(first).toString();
    into.exe = query.value(first + 1).toString();
    into.txt = query.value(first + 2).toString();
    into.args = query.value(first + 3).toString();
    into.keys = query.value(first + 4).toUInt();
    into.target = query.value(first + 5).toInt();
}

void read_bound_action(const QSqlQuery& query, int first, BoundAction& into) {
    into.action = static_cast<ActionCode>(query.value(first).toInt());
    read_action_values(query, first + 1, into);
}

} // namespace quillet::store
