#pragma once
// Per-owner table names. The program only ever builds them as a prefix followed by the owner's id, and a stored
// name is written into a statement only when it still has that form, so no stored text can change what SQL runs.

#include <QString>

namespace quillet::store {

QString keymap_table_name(int profile_id);
QString macro_data_table_name(int macro_id);

bool is_keymap_table_name(const QString& name);
bool is_macro_data_table_name(const QString& name);

// The stored name when it has the program's own form, otherwise empty (the owner then counts as having no table).
QString usable_keymap_table(const QString& stored);
QString usable_macro_data_table(const QString& stored);

} // namespace quillet::store
