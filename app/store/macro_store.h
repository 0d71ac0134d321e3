#pragma once
// The macros table: listing, adding and deleting macros, and their scripts.

#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <optional>

namespace quillet::store {

// Names with this prefix belong to the program's reserved macros, which the macros page never lists.
inline constexpr const char* kReservedMacroPrefix = "const_macro_";

struct MacroRow {
    int id = 0;
    QString name;
    QString data; // as stored; pass it through usable_macro_data_table before use
    QString script;
};

// Every macro by name, ASCII letters without case, reserved ones included. Empty when the table is missing.
QVector<MacroRow> list_macros(const QSqlDatabase& db);

// Inserts a macro with only its name; when that fails the macros table is created and the insert runs once more.
// Then looks the new id up by name: the id, or -1 when it cannot be found.
int add_macro(const QSqlDatabase& db, const QString& name);

// The first macro stored under exactly this name (the lowest id), as the engine gets it: `macro` is left empty
// when there is none (or no macros table). false when the table cannot be read.
bool find_macro(const QSqlDatabase& db, const QString& name, std::optional<MacroRow>& macro);

// Id of the first macro with exactly this name, -1 when none.
int macro_id_by_name(const QSqlDatabase& db, const QString& name);

// Deletes the row named `name`, sends every button that plays it back to its own job (macro_uses.h) and drops its
// data table when the stored name is of the program's own form, all in one transaction: a macro that could not be
// deleted keeps its table and its buttons. false when a statement failed.
bool delete_macro(const QSqlDatabase& db, int macro_id, const QString& name, const QString& stored_data_table);

// Makes the macro a recorded macro again.
bool clear_macro_script(const QSqlDatabase& db, int macro_id);

// Stores the script exactly as given.
bool set_macro_script(const QSqlDatabase& db, int macro_id, const QString& script);

} // namespace quillet::store
