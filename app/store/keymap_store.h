#pragma once
// The per-profile keymap tables: one row per bound key. Every function that takes a table name uses it only when
// it has the program's own form ("keymap_" + digits); otherwise it does nothing and reports failure.

#include "app/store/bound_action.h"

#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <cstdint>

namespace quillet::store {

struct KeymapRow : BoundAction {
    int id = 0;        // key number 1 to 9
    uint32_t code = 0; // the button's code when it was bound
};

struct KeymapContents {
    QString table; // the name to keep in the profile's item data; it differs from the stored one after creation
    QVector<KeymapRow> rows;
};

// Creates the profile's keymap table and records its name in the profile row; each failure is logged and the
// steps go on. Returns the name built from the id.
QString create_keymap_table(const QSqlDatabase& db, int profile_id);

// Rows of the profile's keymap table by key number. A stored name that is empty or not of the program's form
// first gets the table created; when the select fails the table is created again under the name built from the id
// and the select runs once more (at most twice in all).
KeymapContents load_keymap(const QSqlDatabase& db, int profile_id, const QString& stored_table);

// The rows of a keymap table by key number, read only, as the engine gets them. A name not of the program's form
// or a table that does not exist holds none; false when the table cannot be read.
bool read_keymap(const QSqlDatabase& db, const QString& stored_table, QVector<KeymapRow>& rows);

using BindingValues = ActionValues;

// The stored values of one key; empty when the key is unbound or the statement fails.
BindingValues binding_values(const QSqlDatabase& db, const QString& table, int key);

// Default behaviour: the key's row is deleted.
bool clear_binding(const QSqlDatabase& db, const QString& table, int key);
// The mouse buttons (left to back): key, code and action only.
bool bind_button(const QSqlDatabase& db, const QString& table, int key, uint32_t code, ActionCode action);
// Program and folder: the path.
bool bind_path(const QSqlDatabase& db, const QString& table, int key, uint32_t code, ActionCode action,
               const QString& path);
// Macro: the macro's name.
bool bind_macro(const QSqlDatabase& db, const QString& table, int key, uint32_t code, const QString& macro_name);
// Paste text: the text to paste.
bool bind_text(const QSqlDatabase& db, const QString& table, int key, uint32_t code, const QString& text);
// Run application with an argument line (empty for none) as well as the program's path.
bool bind_program(const QSqlDatabase& db, const QString& table, int key, uint32_t code, const QString& path,
                  const QString& args);
// Keyboard shortcut: the combination, as a key's Macro event code with its modifier bits.
bool bind_shortcut(const QSqlDatabase& db, const QString& table, int key, uint32_t code, uint32_t keys);
// Shift while held (a layer) and switch profile: the id of the profile.
bool bind_profile_action(const QSqlDatabase& db, const QString& table, int key, uint32_t code, ActionCode action,
                         int target_profile);
// Pause bindings, and any other action that stores no value: bind_button.

} // namespace quillet::store
