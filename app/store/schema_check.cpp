#include "app/store/schema_check.h"

#include "app/store/schema_form.h"
#include "app/store/table_names.h"

#include <QSqlQuery>
#include <QVariant>

namespace quillet::store {
namespace {

// What the statement of a schema entry makes, read from its first words.
enum class Made { nothing_known, table, virtual_table, index, view, trigger };

Made made_by(const QString& sql) {
    const QString words = sql.simplified().toUpper();
    const auto starts = [&words](const char* prefix) { return words.startsWith(QLatin1String(prefix)); };
    if (starts("CREATE TABLE ")) {
        return Made::table;
    }
    if (starts("CREATE VIRTUAL TABLE ")) {
        return Made::virtual_table;
    }
    if (starts("CREATE INDEX ") || starts("CREATE UNIQUE INDEX ")) {
        return Made::index;
    }
    if (starts("CREATE VIEW ")) {
        return Made::view;
    }
    if (starts("CREATE TRIGGER ")) {
        return Made::trigger;
    }
    return Made::nothing_known;
}

// A table SQLite keeps for itself (sqlite_sequence, sqlite_stat1); no statement may make one of that name.
bool is_sqlite_table(const QString& name) { return name.startsWith(QLatin1String("sqlite_")); }

// The column lists each table may have: what the store's CREATE TABLE statements make now, and for a table an
// older program made, what it made then (the migration at start brings it to the newer form).
QVector<QStringList> columns_the_program_makes(const QString& table) {
    if (table == QLatin1String("profiles")) {
        return {{"id", "name", "exe", "type", "keymap"}};
    }
    if (table == QLatin1String("macros")) {
        return {{"id", "name", "data", "script"}};
    }
    if (is_keymap_table_name(table)) {
        return {keymap_columns(), older_keymap_columns()};
    }
    if (is_macro_data_table_name(table)) {
        return {{"id", "type", "code"}};
    }
    if (table == QLatin1String(kGesturesTable)) {
        return {gestures_columns()};
    }
    if (table == QLatin1String(kOptionsTable)) {
        return {options_columns()};
    }
    return {};
}

// A plain table whose columns are worth reading: asking a virtual table for its columns would run its module.
bool is_plain_table(const SchemaEntry& entry) {
    return entry.type == QLatin1String("table") && made_by(entry.sql) == Made::table;
}

SchemaVerdict fault(SchemaFault kind, const QString& object = QString()) { return {kind, object}; }

} // namespace

SchemaVerdict check_schema(const QVector<SchemaEntry>& entries) {
    // The type column alone is not trusted: SQLite makes an entry into whatever its statement says.
    for (const SchemaEntry& entry : entries) {
        if (entry.type == QLatin1String("trigger") || made_by(entry.sql) == Made::trigger) {
            return fault(SchemaFault::trigger, entry.name);
        }
        if (entry.type == QLatin1String("view") || made_by(entry.sql) == Made::view) {
            return fault(SchemaFault::view, entry.name);
        }
    }
    bool has_program_table = false;
    for (const SchemaEntry& entry : entries) {
        if (entry.type == QLatin1String("index")) {
            // An index only orders rows; SQLite's own carry no statement.
            if (entry.sql.isEmpty() || made_by(entry.sql) == Made::index) {
                continue;
            }
            return fault(SchemaFault::unknown_table, entry.name);
        }
        if (!is_plain_table(entry)) {
            return fault(SchemaFault::unknown_table, entry.name);
        }
        if (is_sqlite_table(entry.name)) {
            continue;
        }
        const QVector<QStringList> expected = columns_the_program_makes(entry.name);
        if (expected.isEmpty()) {
            return fault(SchemaFault::unknown_table, entry.name);
        }
        if (!expected.contains(entry.columns) || entry.row_key != QLatin1String("id")) {
            return fault(SchemaFault::wrong_columns, entry.name);
        }
        has_program_table =
            has_program_table || entry.name == QLatin1String("profiles") || entry.name == QLatin1String("macros");
    }
    return has_program_table ? SchemaVerdict{} : fault(SchemaFault::no_program_tables);
}

SchemaVerdict check_database_schema(const QSqlDatabase& connection) {
    QVector<SchemaEntry> entries;
    QSqlQuery query(connection);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master"))) {
        return fault(SchemaFault::unreadable);
    }
    while (query.next()) {
        entries.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(), {}, {}});
    }
    QSqlQuery columns(connection);
    columns.setForwardOnly(true);
    for (SchemaEntry& entry : entries) {
        if (!is_plain_table(entry)) {
            continue;
        }
        if (!columns.prepare(QStringLiteral("SELECT name, pk, type FROM pragma_table_xinfo(?)"))) {
            return fault(SchemaFault::unreadable);
        }
        columns.addBindValue(entry.name);
        if (!columns.exec()) {
            return fault(SchemaFault::unreadable);
        }
        int key_columns = 0;
        QString integer_key;
        while (columns.next()) {
            entry.columns.append(columns.value(0).toString());
            if (columns.value(1).toInt() > 0) {
                ++key_columns;
                // Only a lone key declared exactly INTEGER stands for the row id.
                if (columns.value(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) {
                    integer_key = columns.value(0).toString();
                }
            }
        }
        entry.row_key = key_columns == 1 ? integer_key : QString();
    }
    return check_schema(entries);
}

} // namespace quillet::store
