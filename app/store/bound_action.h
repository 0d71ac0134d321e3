#pragma once
// What a bound gesture does, as the store keeps it: the action's code and the values it stored. A keymap row (a
// click), a gestures row (a hold or a double click), the window's shown bindings and the builder all carry the
// same columns, so they share these.

#include "common/action_codes.h"

#include <QSqlQuery>
#include <QString>

#include <cstdint>

namespace quillet::store {

// The value columns beside an action's code; each action reads only its own.
struct ActionValues {
    QString macro;     // macro: the macro's name
    QString exe;       // run_application, open_folder: the program or folder
    QString txt;       // paste_text: the text
    QString args;      // run_application: the argument line, empty for none
    uint32_t keys = 0; // keyboard_shortcut: a key's Macro event code with the modifier bits it is sent with
    int target = 0;    // shift_while_held, switch_profile: the id of the profile they name
};

struct BoundAction : ActionValues {
    // As stored: a code no action has is kept as it is.
    ActionCode action = ActionCode::default_behavior;
};

// Reads macro, exe, txt, args, keys and target from the query's current row, in that order from column `first`.
void read_action_values(const QSqlQuery& query, int first, ActionValues& into);

// Reads the action's code from column `first` and its values from the columns after it.
void read_bound_action(const QSqlQuery& query, int first, BoundAction& into);

} // namespace quillet::store
