#pragma once
// The form of the tables this program makes, for the statements that make them, the check of a database's schema
// and the migration at start. A keymap table made by an older program lacks the last three columns; every other
// table either has its one form or is missing in a database that older program made.

#include <QString>
#include <QStringList>

namespace quillet::store {

// The hold and double-click actions of every profile's buttons (the click action stays in the keymap table).
inline constexpr const char* kGesturesTable = "gestures";
// Named values of the program's own, such as the gesture thresholds.
inline constexpr const char* kOptionsTable = "options";

QStringList keymap_columns();
QStringList older_keymap_columns();
QStringList gestures_columns();
QStringList options_columns();

// The CREATE TABLE statements, each making the table in its newest form; the gestures and options tables only where
// they are missing, as their writers run it before every first write.
QString keymap_table_statement(const QString& table);
QString gestures_table_statement();
QString options_table_statement();

// A column the migration adds to a keymap table an older program made, with its declared type.
struct AddedColumn {
    const char* name;
    const char* type;
};
inline constexpr AddedColumn kAddedKeymapColumns[] = {{"args", "TEXT"}, {"keys", "INT"}, {"target", "INT"}};

} // namespace quillet::store
