#pragma once
// The gestures table: what a button does when held past the hold threshold or double-clicked, per profile and key
// number. Its click action stays in the profile's keymap table, so a button whose row here is missing behaves as
// before; a button with a row here but none in the keymap table keeps its own job on a click.

#include "app/store/bound_action.h"

#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <cstdint>

namespace quillet::store {

enum class GestureKind { hold = 1, double_click = 2 };

// The action and its values as in a keymap row, with the same value columns.
struct GestureRow : BoundAction {
    int profile = 0;   // the owning profile's id
    int key = 0;       // key number 1 to 9
    int gesture = 0;   // GestureKind
    uint32_t code = 0; // the button's code when it was bound
};

// The profile's rows by key number, then gesture, as the engine gets them; for a key and gesture stored more than
// once, the first row. A missing table holds none; false when the table cannot be read.
bool read_gestures(const QSqlDatabase& db, int profile_id, QVector<GestureRow>& rows);

// Replaces whatever the profile's key had for that gesture with `row` (all or nothing). Default behaviour stores
// nothing: the gesture is cleared. Only a hold or a double click can be stored here.
bool set_gesture(const QSqlDatabase& db, const GestureRow& row);

// Removes what the key does for that gesture.
bool clear_gesture(const QSqlDatabase& db, int profile_id, int key, GestureKind gesture);

} // namespace quillet::store
