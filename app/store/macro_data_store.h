#pragma once
// The per-macro data tables: one row per recorded step, in playback order. Every function that takes a table name
// uses it only when it has the program's own form ("macro_data_" + digits); otherwise it does nothing and reports
// failure.

#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <cstdint>

namespace quillet::store {

inline constexpr int kDelayStep = 0;
inline constexpr int kEventStep = 1;

struct MacroDataRow {
    int type = 0;      // kDelayStep or kEventStep
    uint32_t code = 0; // milliseconds for a delay, Macro event code for an event
};

struct MacroDataContents {
    QString table; // the name to keep in the macro's item data; it differs from the stored one after creation
    QVector<MacroDataRow> rows;
};

// Creates the macro's data table and records its name in the macro row; each failure is logged and the steps go
// on. Returns the name built from the id.
QString create_macro_data_table(const QSqlDatabase& db, int macro_id);

// The name to use for the macro's data table: the stored one when it is of the program's form, otherwise the
// table is created first and the new name returned.
QString ensure_macro_data_table(const QSqlDatabase& db, int macro_id, const QString& stored_table);

// Rows of the data table in playback order. When the select fails the table is created again under the name built
// from the id and the select runs once more (at most twice in all).
MacroDataContents load_macro_data(const QSqlDatabase& db, int macro_id, const QString& table);

// The steps of a macro's data table in the order they were stored, read only, as the engine gets them. A name not
// of the program's form or a table that does not exist holds none; false when the table cannot be read.
bool read_macro_steps(const QSqlDatabase& db, const QString& stored_table, QVector<MacroDataRow>& steps);

// Empties the table (start of a recording, or a recorded macro turned into a script).
bool clear_macro_data(const QSqlDatabase& db, const QString& table);

// Appends one step, as the recorder delivers them.
bool append_macro_step(const QSqlDatabase& db, const QString& table, int type, uint32_t code);

// Stores `steps` as the table's whole content, in their order, with the statements a recording uses, all or nothing
// (a macro mended by hand). The table must exist.
bool replace_macro_steps(const QSqlDatabase& db, const QString& table, const QVector<MacroDataRow>& steps);

} // namespace quillet::store
