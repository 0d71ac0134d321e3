#pragma once
// Whether a database holds only what this program makes: its tables with their columns, and nothing that runs
// by itself. A database of another program, or one with a trigger or a view, would replace the configuration
// with something the program cannot show, or act behind its back on the next write; such a file is refused as
// a backup and is not started on as the program's own database.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

namespace quillet::store {

// One entry of a database's schema, as SQLite lists it.
struct SchemaEntry {
    QString type; // "table", "index", "view" or "trigger"
    QString name;
    // The statement that made it; empty for what SQLite makes by itself (the index of a UNIQUE column, say).
    QString sql;
    // Tables only: every column in order, generated and hidden ones included.
    QStringList columns;
    // Tables only: the column that is the table's INTEGER PRIMARY KEY (its row id), or empty.
    QString row_key;
};

enum class SchemaFault {
    none,
    unreadable,        // no schema could be read: not a database, or a damaged one
    no_program_tables, // neither profiles nor macros
    unknown_table,     // a table the program never makes (`object` names it)
    wrong_columns,     // a table of the program's with other columns than it makes (`object` names it)
    view,              // `object` names it
    trigger,           // `object` names it
};

struct SchemaVerdict {
    SchemaFault fault = SchemaFault::none;
    QString object;

    bool sound() const { return fault == SchemaFault::none; }
    bool operator==(const SchemaVerdict& other) const { return fault == other.fault && object == other.object; }
};

// The rules, on a schema already read. Views and triggers are reported before anything else.
SchemaVerdict check_schema(const QVector<SchemaEntry>& entries);

// Reads the schema of an open connection and checks it. Reads only: nothing in the file changes.
SchemaVerdict check_database_schema(const QSqlDatabase& connection);

} // namespace quillet::store
