#pragma once
// The bindings of the shown profile as the buttons page shows them, without the page: the chosen model's keys
// (one marker each, numbered from 1), what each gesture of each key does in the shown profile (a click in its keymap
// table, a hold or a double click in the gestures table), the key whose action panel is open and the gesture the
// panel binds.

#include "app/device_models/model_file.h"
#include "app/store/bound_action.h"
#include "app/store/gesture_store.h"
#include "app/store/keymap_store.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <optional>

namespace quillet::window_model {

enum class Gesture { click = 0, hold = 1, double_click = 2 };
constexpr int kGestures = 3;

// What one gesture of a key does, with the values its action stored.
using ShownAction = store::BoundAction;

// Where the binding of the selected key is written: a click in the keymap table, another gesture in the gestures
// table under the profile's id.
struct BindingTarget {
    QString table;
    int key = 0;
    uint32_t code = 0;
    int profile = 0;
    Gesture gesture = Gesture::click;
};

class ShownBindings {
public:
    static constexpr int kMaxKeys = 9;

    // The chosen model's keys, the first nine of them; nothing is bound or selected afterwards.
    void set_keys(const QVector<models::ModelKey>& keys);
    int key_count() const { return keys.size(); }
    bool has_key(int key) const { return key >= 1 && key <= keys.size(); }
    // Only for a key of the model.
    const models::ModelKey& model_key(int key) const { return keys[key - 1]; }

    // The shown profile: its keymap table and the rows stored there (the clicks), its id and its rows of the
    // gestures table. Rows without an action or for a key the model has no marker for stay in their table but bind
    // nothing here. The panel closes.
    void show_profile(const QString& table, const QVector<store::KeymapRow>& rows, int profile_id = -1,
                      const QVector<store::GestureRow>& gestures = {});
    // No profile is shown: nothing is bound, the panel closes.
    void show_nothing();
    const QString& table() const { return keymap_table; }
    // The shown profile's id; -1 while none is shown or none was given.
    int profile_id() const { return shown_profile; }

    // The Action code bound to a key's click in the shown profile; default behaviour when it keeps its own job.
    ActionCode action(int key) const { return bound(key, Gesture::click).action; }
    // What a gesture of a key does; default behaviour for a key the model does not have.
    const ShownAction& bound(int key, Gesture gesture) const;
    // Whether any gesture of the key does something of its own.
    bool is_bound(int key) const;
    // Whether the key has a hold or a double click besides (or instead of) its click.
    bool has_gestures(int key) const;

    // A press on marker `key`: the panel opens for it, on its click, or closes when it was open for that key
    // already. Returns whether the panel is open afterwards.
    bool press_key(int key);
    int selected_key() const { return selected; }
    // The gesture the open panel binds.
    void choose_gesture(Gesture gesture) { chosen_gesture = gesture; }
    Gesture gesture() const { return chosen_gesture; }

    // Where a binding of the selected key goes; none while no key of the model is selected, its button has no
    // code, or the shown profile has no keymap table.
    std::optional<BindingTarget> target() const;

private:
    QVector<models::ModelKey> keys;
    // Per key, one action a gesture, in the order of Gesture.
    QVector<ShownAction> actions;
    QString keymap_table;
    int shown_profile = -1;
    int selected = 0;
    Gesture chosen_gesture = Gesture::click;
};

} // namespace quillet::window_model
