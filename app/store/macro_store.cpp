#include "app/store/macro_store.h"

#include "app/store/macro_uses.h"
#include "app/store/statement_log.h"
#include "app/store/table_names.h"

#include <QSqlQuery>
#include <QVariant>

namespace quillet::store {
namespace {

bool insert_macro(const QSqlDatabase& db, const QString& name, const char* failure_line) {
    QSqlQuery query(db);
    return exec_bound(query, QStringLiteral("INSERT INTO macros(name) VALUES(?)"), {name}, failure_line);
}

// macro_row reads these columns by position, so the two must change together. The trailing space
// lets callers append WHERE or ORDER BY directly.
const char* const kSelectMacros = "SELECT id,name,data,script FROM macros ";

// The row a query stands on.
MacroRow macro_row(const QSqlQuery& query) {
    return MacroRow{query.value(0).toInt(), query.value(1).toString(), query.value(2).toString(),
                    query.value(3).toString()};
}

} // namespace

QVector<MacroRow> list_macros(const QSqlDatabase& db) {
    QVector<MacroRow> rows;
    // The result is ignored and nothing is logged: a failed read just yields the rows gathered so
    // far, possibly none.
    select_rows(db, QLatin1String(kSelectMacros) + QStringLiteral("ORDER BY name COLLATE NOCASE ASC"), nullptr,
                [&rows](const QSqlQuery& row) { rows.append(macro_row(row)); });
    return rows;
}

int add_macro(const QSqlDatabase& db, const QString& name) {
    // Logs nothing, because failing here is normal while the table does not exist yet.
    if (!insert_macro(db, name, nullptr)) {
        QSqlQuery create(db);
        // Also fails when the table already exists. The insert then had another cause to fail and
        // is not repeated.
        if (exec_logged(create,
                        QStringLiteral(
                            "CREATE TABLE macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT, data TEXT, script TEXT)"),
                        nullptr)) {
            insert_macro(db, name, "failed to insert after create new macro");
        }
    }
    return macro_id_by_name(db, name);
}

bool find_macro(const QSqlDatabase& db, const QString& name, std::optional<MacroRow>& macro) {
    // Emptied first, so a failed read cannot leave the macro of an earlier call in place.
    macro.reset();
    return read_table(db, QLatin1String(kSelectMacros) + QStringLiteral("WHERE name=? ORDER BY id LIMIT 1"), {name},
                      QStringLiteral("macros"), "failed to select macro",
                      [&macro](const QSqlQuery& row) { macro = macro_row(row); });
}

int macro_id_by_name(const QSqlDatabase& db, const QString& name) {
    QSqlQuery query(db);
    if (exec_bound(query, QStringLiteral("SELECT id FROM macros WHERE name=?"), {name}, nullptr) && query.next()) {
        return query.value(0).toInt();
    }
    return -1;
}

bool delete_macro(const QSqlDatabase& db, int macro_id, const QString& name, const QString& stored_data_table) {
    // A button left bound to a macro that is gone swallows its presses and does nothing.
    QSqlDatabase connection = db;
    if (!begin_logged(connection, "failed to delete macro")) {
        return false;
    }
    QSqlQuery query(db);
    const QString table = usable_macro_data_table(stored_data_table);
    const bool done =
        exec_logged(query, QStringLiteral("DELETE FROM macros WHERE id=%1").arg(macro_id), "failed to delete macro") &&
        forget_macro_bindings(db, name) &&
        (table.isEmpty() || exec_logged(query, QStringLiteral("DROP TABLE ") + table, "failed to drop macro data"));
    query.finish();
    if (!done) {
        // A macro that is still there keeps its steps and its buttons.
        connection.rollback();
        return false;
    }
    return commit_logged(connection, "failed to delete macro");
}

bool clear_macro_script(const QSqlDatabase& db, int macro_id) {
    QSqlQuery query(db);
    // An UPDATE that matches no row still succeeds, so true does not prove that the id exists.
    return exec_logged(query, QStringLiteral("UPDATE macros SET script='' where id=%1").arg(macro_id),
                       "failed to update macro script");
}

bool set_macro_script(const QSqlDatabase& db, int macro_id, const QString& script) {
    QSqlQuery query(db);
    // The id is filled in before the script is bound, so quotes or "%1" inside the script are
    // stored unchanged.
    return exec_bound(query, QStringLiteral("UPDATE macros SET script=? WHERE id=%1").arg(macro_id), {script},
                      "failed to update macro script");
}

} // namespace quillet::store
