#include "app/store/keymap_store.h"

#include "app/store/schema_form.h"
#include "app/store/statement_log.h"
#include "app/store/table_names.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace quillet::store {
namespace {

const char* const kKeydataFailed = "failed to update keydata";

const char* const kSelectFailed = "failed to select profile data";

QString select_keymap_statement(const QString& table) {
    return QStringLiteral("SELECT id,code,action,macro,exe,txt,args,keys,target FROM ") + table +
           QStringLiteral(" ORDER BY id");
}

void append_keymap_row(QVector<KeymapRow>& rows, const QSqlQuery& query) {
    KeymapRow row;
    row.id = query.value(0).toInt();
    row.code = query.value(1).toUInt();
    read_bound_action(query, 2, row);
    rows.append(row);
}

bool select_keymap(const QSqlDatabase& db, const QString& table, QVector<KeymapRow>& rows) {
    return select_rows(db, select_keymap_statement(table), kSelectFailed,
                       [&rows](const QSqlQuery& row) { append_keymap_row(rows, row); });
}

// Writes a whole row: id, code, action and the value columns named, bound in order; the other columns of a replaced
// row become NULL.
bool replace_row(const QSqlDatabase& db, const QString& table, int key, uint32_t code, ActionCode action,
                 const QStringList& columns, const QVariantList& values) {
    const QString usable = usable_keymap_table(table);
    if (usable.isEmpty()) {
        return false;
    }
    QSqlQuery query(db);
    QString statement = QStringLiteral("INSERT OR REPLACE INTO %1(id,code,action").arg(usable);
    for (const QString& column : columns) {
        statement += QLatin1Char(',') + column;
    }
    statement += QStringLiteral(") VALUES(%1,%2,%3").arg(key).arg(code).arg(static_cast<int32_t>(action));
    for (int i = 0; i < columns.size(); ++i) {
        statement += QStringLiteral(",?");
    }
    statement += QLatin1Char(')');
    if (!query.prepare(statement)) {
        return logged(false, query, kKeydataFailed);
    }
    for (const QVariant& value : values) {
        query.addBindValue(value);
    }
    return exec_logged(query, kKeydataFailed);
}

bool replace_one(const QSqlDatabase& db, const QString& table, int key, uint32_t code, ActionCode action,
                 const QString& column, const QString& value) {
    return replace_row(db, table, key, code, action, QStringList{column}, QVariantList{value});
}

} // namespace

QString create_keymap_table(const QSqlDatabase& db, int profile_id) {
    const QString table = keymap_table_name(profile_id);
    QSqlQuery query(db);
    exec_logged(query, keymap_table_statement(table), "failed to create keymap table");
    exec_logged(query, QStringLiteral("UPDATE profiles SET keymap='%1' where id=%2").arg(table).arg(profile_id),
                "failed to update profile keymap tab");
    return table;
}

KeymapContents load_keymap(const QSqlDatabase& db, int profile_id, const QString& stored_table) {
    KeymapContents contents;
    contents.table = usable_keymap_table(stored_table);
    if (contents.table.isEmpty()) {
        contents.table = create_keymap_table(db, profile_id);
    }
    // With profile 4 and a stored keymap_9 that no longer exists, the select fails, keymap_4 is
    // created and recorded, and the second select reads that one.
    if (!select_keymap(db, contents.table, contents.rows)) {
        contents.table = create_keymap_table(db, profile_id);
        select_keymap(db, contents.table, contents.rows);
    }
    return contents;
}

bool read_keymap(const QSqlDatabase& db, const QString& stored_table, QVector<KeymapRow>& rows) {
    // Cleared before the name is checked, so a reused vector never keeps another profile's rows
    // when the name is unusable.
    rows.clear();
    const QString table = usable_keymap_table(stored_table);
    return table.isEmpty() || read_table(db, select_keymap_statement(table), {}, table, kSelectFailed,
                                         [&rows](const QSqlQuery& row) { append_keymap_row(rows, row); });
}

BindingValues binding_values(const QSqlDatabase& db, const QString& table, int key) {
    BindingValues values;
    const QString usable = usable_keymap_table(table);
    if (usable.isEmpty()) {
        return values;
    }
    QSqlQuery query(db);
    if (exec_logged(query,
                    QStringLiteral("SELECT macro,exe,txt,args,keys,target FROM %1 where id=%2").arg(usable).arg(key),
                    nullptr) &&
        query.next()) {
        read_action_values(query, 0, values);
    }
    return values;
}

bool clear_binding(const QSqlDatabase& db, const QString& table, int key) {
    const QString usable = usable_keymap_table(table);
    if (usable.isEmpty()) {
        return false;
    }
    // Deleting a key that has no row succeeds as well, so clearing an unbound key is no failure.
    QSqlQuery query(db);
    return exec_logged(query, QStringLiteral("DELETE from %1 where id=%2").arg(usable).arg(key), kKeydataFailed);
}

bool bind_button(const QSqlDatabase& db, const QString& table, int key, uint32_t code, ActionCode action) {
    const QString usable = usable_keymap_table(table);
    if (usable.isEmpty()) {
        return false;
    }
    QSqlQuery query(db);
    return exec_logged(query,
                       QStringLiteral("INSERT OR REPLACE INTO %1(id,code,action) VALUES(%2,%3,%4)")
                           .arg(usable)
                           .arg(key)
                           .arg(code)
                           .arg(static_cast<int32_t>(action)),
                       kKeydataFailed);
}

bool bind_path(const QSqlDatabase& db, const QString& table, int key, uint32_t code, ActionCode action,
               const QString& path) {
    return replace_one(db, table, key, code, action, QStringLiteral("exe"), path);
}

bool bind_macro(const QSqlDatabase& db, const QString& table, int key, uint32_t code, const QString& macro_name) {
    return replace_one(db, table, key, code, ActionCode::macro, QStringLiteral("macro"), macro_name);
}

bool bind_text(const QSqlDatabase& db, const QString& table, int key, uint32_t code, const QString& text) {
    return replace_one(db, table, key, code, ActionCode::paste_text, QStringLiteral("txt"), text);
}

} // namespace quillet::store

namespace quillet::store {

bool bind_program(const QSqlDatabase& db, const QString& table, int key, uint32_t code, const QString& path,
                  const QString& args) {
    return replace_row(db, table, key, code, ActionCode::run_application,
                       QStringList{QStringLiteral("exe"), QStringLiteral("args")}, QVariantList{path, args});
}

bool bind_shortcut(const QSqlDatabase& db, const QString& table, int key, uint32_t code, uint32_t keys) {
    return replace_row(db, table, key, code, ActionCode::keyboard_shortcut, QStringList{QStringLiteral("keys")},
                       QVariantList{keys});
}

bool bind_profile_action(const QSqlDatabase& db, const QString& table, int key, uint32_t code, ActionCode action,
                         int target_profile) {
    return replace_row(db, table, key, code, action, QStringList{QStringLiteral("target")},
                       QVariantList{target_profile});
}

} // namespace quillet::store
