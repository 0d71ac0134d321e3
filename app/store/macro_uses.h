#pragma once
// The buttons that play a macro: its bindings in the profiles' keymap tables (a click) and in the gestures table (a
// hold or a double click), found by the macro's name, which is what they store.

#include <QSqlDatabase>
#include <QString>
#include <QVector>

namespace quillet::store {

struct MacroUse {
    QString profile; // the profile's name
    int buttons = 0; // how many of its buttons play the macro, whatever the gesture
};

// The profiles with buttons that play the macro named `name`, in the order stored (by id); false, with the failure
// logged, when a table cannot be read.
bool find_macro_uses(const QSqlDatabase& db, const QString& name, QVector<MacroUse>& uses);

// Sends every button that plays the macro named `name` back to its own job: its binding rows go. Part of the
// caller's transaction; false, with the failure logged, when a statement failed.
bool forget_macro_bindings(const QSqlDatabase& db, const QString& name);

} // namespace quillet::store
