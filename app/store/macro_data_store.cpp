#include "app/store/macro_data_store.h"

#include "app/store/statement_log.h"
#include "app/store/table_names.h"

#include <QDebug>
#include <QSqlQuery>
#include <QVariant>

namespace quillet::store {
namespace {

const char* const kSelectFailed = "failed to select macro data";

QString select_steps_statement(const QString& table) {
    return QStringLiteral("SELECT type,code FROM ") + table + QStringLiteral(" ORDER BY id");
}

void append_step(QVector<MacroDataRow>& rows, const QSqlQuery& query) {
    rows.append(MacroDataRow{query.value(0).toInt(), query.value(1).toUInt()});
}

bool select_macro_data(const QSqlDatabase& db, const QString& table, QVector<MacroDataRow>& rows) {
    // Without a name the statement would be a syntax error. Returning false instead sends
    // load_macro_data on to create the table.
    if (table.isEmpty()) {
        qDebug("%s", kSelectFailed);
        return false;
    }
    return select_rows(db, select_steps_statement(table), kSelectFailed,
                       [&rows](const QSqlQuery& row) { append_step(rows, row); });
}

} // namespace

QString create_macro_data_table(const QSqlDatabase& db, int macro_id) {
    const QString table = macro_data_table_name(macro_id);
    QSqlQuery query(db);
    exec_logged(query,
                QStringLiteral("CREATE TABLE ") + table +
                    QStringLiteral("(id INTEGER PRIMARY KEY NOT NULL, type INT, code INT)"),
                "failed to create macro data table");
    // The name is recorded even if the table existed already and CREATE TABLE failed, which
    // reconnects the macro to its old steps.
    exec_logged(query, QStringLiteral("UPDATE macros SET data='%1' where id=%2").arg(table).arg(macro_id),
                "failed to update macro data tab");
    return table;
}

QString ensure_macro_data_table(const QSqlDatabase& db, int macro_id, const QString& stored_table) {
    const QString table = usable_macro_data_table(stored_table);
    return table.isEmpty() ? create_macro_data_table(db, macro_id) : table;
}

MacroDataContents load_macro_data(const QSqlDatabase& db, int macro_id, const QString& table) {
    MacroDataContents contents;
    contents.table = usable_macro_data_table(table);
    // An unusable name arrives here empty and counts as a failed select, so one branch serves both
    // cases: macro 7 with a malformed stored name ends up with macro_data_7.
    if (!select_macro_data(db, contents.table, contents.rows)) {
        contents.table = create_macro_data_table(db, macro_id);
        select_macro_data(db, contents.table, contents.rows);
    }
    return contents;
}

bool read_macro_steps(const QSqlDatabase& db, const QString& stored_table, QVector<MacroDataRow>& steps) {
    // Clearing first means an unusable name yields no steps rather than those of an earlier call.
    steps.clear();
    const QString table = usable_macro_data_table(stored_table);
    return table.isEmpty() || read_table(db, select_steps_statement(table), {}, table, kSelectFailed,
                                         [&steps](const QSqlQuery& row) { append_step(steps, row); });
}

bool clear_macro_data(const QSqlDatabase& db, const QString& table) {
    const QString usable = usable_macro_data_table(table);
    if (usable.isEmpty()) {
        return false;
    }
    // Only the rows go; the table stays, so the name stored in the macro row remains valid for the
    // steps appended next.
    QSqlQuery query(db);
    return exec_logged(query, QStringLiteral("DELETE FROM ") + usable, "failed to truncate table macro_data");
}

bool replace_macro_steps(const QSqlDatabase& db, const QString& table, const QVector<MacroDataRow>& steps) {
    if (usable_macro_data_table(table).isEmpty()) {
        return false;
    }
    QSqlDatabase connection = db;
    if (!begin_logged(connection, "failed to update macro data")) {
        return false;
    }
    bool written = clear_macro_data(db, table);
    for (int i = 0; written && i < steps.size(); ++i) {
        written = append_macro_step(db, table, steps[i].type, steps[i].code);
    }
    if (written && commit_logged(connection, "failed to update macro data")) {
        return true;
    }
    connection.rollback();
    return false;
}

bool append_macro_step(const QSqlDatabase& db, const QString& table, int type, uint32_t code) {
    const QString usable = usable_macro_data_table(table);
    if (usable.isEmpty()) {
        return false;
    }
    QSqlQuery query(db);
    // Leaving out the id lets SQLite take the highest one plus 1, so a new step sorts last. A
    // delay of 120 ms becomes VALUES(0,120).
    return exec_logged(query, QStringLiteral("INSERT INTO %1(type,code) VALUES(%2,%3)").arg(usable).arg(type).arg(code),
                       "failed to insert macro data");
}

} // namespace quillet::store
