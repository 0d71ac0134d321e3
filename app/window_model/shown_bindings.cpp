#include "app/window_model/shown_bindings.h"

namespace quillet::window_model {

void ShownBindings::set_keys(const QVector<models::ModelKey>& model_keys) {
    keys = model_keys.mid(0, kMaxKeys);
    show_nothing();
}

void ShownBindings::show_profile(const QString& table, const QVector<store::KeymapRow>& rows) {
    show_nothing();
    keymap_table = table;
    for (const store::KeymapRow& row : rows) {
        // A stored code at or below default behaviour leaves the key shown as keeping its own job.
        if (row.action > ActionCode::default_behavior && has_key(row.id)) {
            actions[row.id - 1] = row.action;
            stored_rows[row.id - 1] = row;
        }
    }
}

void ShownBindings::show_nothing() {
    actions.fill(ActionCode::default_behavior, keys.size());
    stored_rows.fill(store::KeymapRow(), keys.size());
    keymap_table.clear();
    selected = 0;
}

const store::KeymapRow& ShownBindings::stored(int key) const {
    static const store::KeymapRow unbound;
    return has_key(key) ? stored_rows[key - 1] : unbound;
}

bool ShownBindings::press_key(int key) {
    selected = key == selected ? 0 : key;
    return selected != 0;
}

std::optional<BindingTarget> ShownBindings::target() const {
    if (!has_key(selected) || model_key(selected).code == 0 || keymap_table.isEmpty()) {
        return std::nullopt;
    }
    return BindingTarget{keymap_table, selected, model_key(selected).code};
}

} // namespace quillet::window_model
