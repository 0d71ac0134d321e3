#include "app/window_model/shown_bindings.h"

namespace quillet::window_model {
void ShownBindings::set_keys(const QVector<models::ModelKey>& model_keys) {
    keys = model_keys.mid(0, kMaxKeys);
    show_nothing();
}

void ShownBindings::show_profile(const QString& table, const QVector<store::KeymapRow>& rows, int profile_id,
                                 const QVector<store::GestureRow>& gestures) {
    show_nothing();
    keymap_table = table;
    shown_profile = profile_id;
    // A stored code at or below default behaviour leaves the gesture shown as keeping its own job.
    for (const store::KeymapRow& row : rows) {
        if (row.action > ActionCode::default_behavior && has_key(row.id)) {
            actions[(row.id - 1) * kGestures] = row;
        }
    }
    for (const store::GestureRow& row : gestures) {
        if (row.action > ActionCode::default_behavior && has_key(row.key) &&
            (row.gesture == static_cast<int>(Gesture::hold) ||
             row.gesture == static_cast<int>(Gesture::double_click))) {
            actions[(row.key - 1) * kGestures + row.gesture] = row;
        }
    }
}

void ShownBindings::show_nothing() {
    actions.fill(ShownAction{}, keys.size() * kGestures);
    keymap_table.clear();
    shown_profile = -1;
    selected = 0;
    chosen_gesture = Gesture::click;
}

const ShownAction& ShownBindings::bound(int key, Gesture gesture) const {
    static const ShownAction nothing;
    return has_key(key) ? actions[(key - 1) * kGestures + static_cast<int>(gesture)] : nothing;
}

bool ShownBindings::is_bound(int key) const { return action(key) != ActionCode::default_behavior || has_gestures(key); }

bool ShownBindings::has_gestures(int key) const {
    return bound(key, Gesture::hold).action != ActionCode::default_behavior ||
           bound(key, Gesture::double_click).action != ActionCode::default_behavior;
}

bool ShownBindings::press_key(int key) {
    selected = key == selected ? 0 : key;
    chosen_gesture = Gesture::click;
    return selected != 0;
}

std::optional<BindingTarget> ShownBindings::target() const {
    if (!has_key(selected) || model_key(selected).code == 0 || keymap_table.isEmpty()) {
        return std::nullopt;
    }
    // A gesture beyond the click is stored under the profile's id, which a profile shown without one lacks.
    if (chosen_gesture != Gesture::click && shown_profile < 0) {
        return std::nullopt;
    }
    return BindingTarget{keymap_table, selected, model_key(selected).code, shown_profile, chosen_gesture};
}

} // namespace quillet::window_model
