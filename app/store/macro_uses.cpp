#include "app/store/macro_uses.h"

#include "app/store/profile_store.h"
#include "app/store/schema_form.h"
#include "app/store/statement_log.h"
#include "app/store/table_names.h"
#include "common/action_codes.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace quillet::store {
namespace {

QString plays_macro() { return QStringLiteral("action=%1 AND macro=?").arg(static_cast<int>(ActionCode::macro)); }

} // namespace

bool find_macro_uses(const QSqlDatabase& db, const QString& name, QVector<MacroUse>& uses) {
    const char* const failed = "failed to find the buttons that play a macro";
    uses.clear();
    QVector<ProfileRow> profiles;
    bool gestures = false;
    if (!read_profiles_by_id(db, profiles) || !has_table(db, QLatin1String(kGesturesTable), failed, gestures)) {
        return false;
    }
    for (const ProfileRow& profile : profiles) {
        const QString keymap = usable_keymap_table(profile.keymap);
        bool keymap_there = false;
        if (!keymap.isEmpty() && !has_table(db, keymap, failed, keymap_there)) {
            return false;
        }
        QStringList parts;
        QVariantList values;
        if (keymap_there) {
            parts << QStringLiteral("SELECT id FROM %1 WHERE %2").arg(keymap, plays_macro());
            values << name;
        }
        if (gestures) {
            parts << QStringLiteral("SELECT key FROM gestures WHERE profile=%1 AND %2")
                         .arg(profile.id)
                         .arg(plays_macro());
            values << name;
        }
        if (parts.isEmpty()) {
            continue;
        }
        QSqlQuery query(db);
        query.setForwardOnly(true);
        const QString statement =
            QStringLiteral("SELECT count(*) FROM (") + parts.join(QStringLiteral(" UNION ")) + QLatin1Char(')');
        if (!query.prepare(statement)) {
            return logged(false, query, failed);
        }
        for (const QVariant& value : values) {
            query.addBindValue(value);
        }
        if (!exec_logged(query, failed)) {
            return false;
        }
        if (!query.next()) {
            return logged(false, query, failed);
        }
        const int buttons = query.value(0).toInt();
        if (buttons > 0) {
            uses.append({profile.name, buttons});
        }
    }
    return true;
}

bool forget_macro_bindings(const QSqlDatabase& db, const QString& name) {
    const char* const failed = "failed to delete the bindings that play a deleted macro";
    QStringList tables;
    if (!select_rows(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"), failed,
                     [&tables](const QSqlQuery& row) { tables.append(row.value(0).toString()); })) {
        return false;
    }
    QSqlQuery query(db);
    for (const QString& table : tables) {
        if ((is_keymap_table_name(table) || table == QLatin1String(kGesturesTable)) &&
            !exec_bound(query, QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, plays_macro()), {name}, failed)) {
            return false;
        }
    }
    return true;
}

} // namespace quillet::store
