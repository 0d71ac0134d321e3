#pragma once
// The bindings of the shown profile as the buttons page shows them, without the page: the chosen model's keys
// (one marker each, numbered from 1), the action each key has in the shown profile's keymap table, and the key
// whose action panel is open.

#include "app/device_models/model_file.h"
#include "app/store/keymap_store.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <optional>

namespace quillet::window_model {

// Where the binding of the selected key is written.
struct BindingTarget {
    QString table;
    int key = 0;
    uint32_t code = 0;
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

    // The shown profile: its keymap table and the rows stored there. Rows without an action or for a key the model
    // has no marker for stay in the table but bind nothing here. The panel closes.
    void show_profile(const QString& table, const QVector<store::KeymapRow>& rows);
    // No profile is shown: nothing is bound, the panel closes.
    void show_nothing();
    const QString& table() const { return keymap_table; }

    // The Action code bound to a key in the shown profile; default behaviour when it keeps its own job.
    ActionCode action(int key) const { return has_key(key) ? actions[key - 1] : ActionCode::default_behavior; }
    // What is stored for a bound key: its program, folder, macro or text (an empty row for an unbound key).
    const store::KeymapRow& stored(int key) const;

    // A press on marker `key`: the panel opens for it, or closes when it was open for that key already.
    // Returns whether the panel is open afterwards.
    bool press_key(int key);
    int selected_key() const { return selected; }

    // Where a binding of the selected key goes; none while no key of the model is selected, its button has no
    // code, or the shown profile has no keymap table.
    std::optional<BindingTarget> target() const;

private:
    QVector<models::ModelKey> keys;
    QVector<ActionCode> actions;
    QVector<store::KeymapRow> stored_rows;
    QString keymap_table;
    int selected = 0;
};

} // namespace quillet::window_model
