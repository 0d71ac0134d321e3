#include "app/builder/engine_config_builder.h"

#include "app/builder/action_mapping.h"
#include "app/builder/block_text.h"
#include "app/store/gesture_store.h"
#include "app/store/keymap_store.h"
#include "app/store/macro_data_store.h"
#include "app/store/macro_store.h"
#include "app/store/options_store.h"
#include "app/store/profile_store.h"
#include "common/shortcut.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <cstring>
#include <optional>

namespace quillet::builder {
namespace {

// The records come zero-filled, so every field the action does not use stays empty and every array terminated.
template <typename Node>
Node* append_node(Node**& tail) {
    // Linking comes after the allocation: if new throws, the old tail still holds null and the
    // partial list can be walked and freed. The tail is taken by reference, so the caller's
    // pointer moves on to the new node's next.
    Node* node = new Node();
    *tail = node;
    tail = &node->next;
    return node;
}

// A stored step as the engine plays it: an input's code, or a pause's length.
void set_step(macro_step& step, const store::MacroDataRow& row) {
    if (row.type != store::kDelayStep) {
        step.code = row.code;
    } else {
        step.delay_ms = row.code;
    }
}

// A stored action, from a keymap row (a click) or a gestures row.
struct StoredAction : store::BoundAction {
    uint32_t code = 0;
    int32_t gesture = QUILLET_GESTURE_CLICK;
};

StoredAction stored(const store::BoundAction& action, uint32_t code, int32_t gesture) {
    StoredAction row;
    static_cast<store::BoundAction&>(row) = action;
    row.code = code;
    row.gesture = gesture;
    return row;
}

StoredAction stored(const store::KeymapRow& row) { return stored(row, row.code, QUILLET_GESTURE_CLICK); }

StoredAction stored(const store::GestureRow& row) {
    return stored(row, row.code,
                  row.gesture == static_cast<int>(store::GestureKind::hold) ? QUILLET_GESTURE_HOLD
                                                                            : QUILLET_GESTURE_DOUBLE_CLICK);
}

// One build, reading through the store. Lists grow in place inside the block, so whatever was built is reachable
// for freeing if an allocation fails.
class BlockBuilder {
public:
    BlockBuilder(const QSqlDatabase& db, EngineExtension* extension) : db(db), extension(extension) {}

    bool read_profiles(profile_node*& first) {
        QVector<store::ProfileRow> rows;
        if (!store::read_profiles_by_id(db, rows)) {
            return false;
        }
        for (int i = 0; i < rows.size(); ++i) {
            place_of_profile.insert(rows[i].id, i);
        }
        profile_node** tail = &first;
        for (const store::ProfileRow& row : rows) {
            profile_node* profile = append_node(tail);
            if (extension != nullptr) {
                extension->add_profile_name(row.name);
            }
            profile->is_current = row.type > 0 ? 1 : 0;
            copy_utf16(profile->exe_name, kExeNameUnits, row.exe);
            copy_utf16(profile->keymap_table, kKeymapTableUnits, row.keymap);
            if (!read_bindings(row, profile)) {
                return false;
            }
        }
        return true;
    }

    bool read_times() {
        if (extension == nullptr) {
            return true;
        }
        store::GestureTimes times;
        if (!store::read_gesture_times(db, times)) {
            return false;
        }
        extension->set_times(times.hold_ms, times.double_ms);
        return true;
    }

private:
    bool read_bindings(const store::ProfileRow& profile_row, profile_node* profile) {
        QVector<store::KeymapRow> rows;
        if (!store::read_keymap(db, profile_row.keymap, rows)) {
            return false;
        }
        QVector<StoredAction> actions;
        for (const store::KeymapRow& row : rows) {
            actions.append(stored(row));
        }
        // The other gestures follow the clicks: a caller without the extension sees only clicks decide.
        if (extension != nullptr) {
            QVector<store::GestureRow> gestures;
            if (!store::read_gestures(db, profile_row.id, gestures)) {
                return false;
            }
            for (const store::GestureRow& row : gestures) {
                actions.append(stored(row));
            }
        }
        binding_node** tail = &profile->bindings;
        for (const StoredAction& action : actions) {
            if (!fill_binding(append_node(tail), action)) {
                return false;
            }
        }
        return true;
    }

    bool fill_binding(binding_node* binding, const StoredAction& row) {
        binding->code = row.code;
        binding->action = static_cast<int32_t>(engine_action_for(row.action, row.args));
        // The full macro name is looked up, so a name longer than the block's field is still found.
        QString macro_name;
        int32_t profile = -1;
        switch (row.action) {
        case ActionCode::macro:
            macro_name = row.macro;
            break;
        case ActionCode::run_application:
            copy_utf16(binding->target_path, kTargetPathUnits, row.exe);
            copy_utf16_bytes(binding->text, kTextBytes, row.args);
            break;
        case ActionCode::open_folder:
            copy_utf16(binding->target_path, kTargetPathUnits, row.exe);
            break;
        case ActionCode::paste_text:
            copy_utf16_bytes(binding->text, kTextBytes, row.txt);
            break;
        case ActionCode::keyboard_shortcut:
            // A stored value that is no key plays nothing: the button is still consumed.
            if (is_shortcut_code(row.keys)) {
                macro_step** steps = &binding->steps;
                for (const uint32_t code : shortcut_steps(row.keys)) {
                    append_node(steps)->code = code;
                }
            }
            break;
        case ActionCode::shift_while_held:
        case ActionCode::switch_profile:
            profile = place_of_profile.value(row.target, -1);
            break;
        default:
            if (const char* reserved = reserved_macro_for(row.action)) {
                macro_name = QString::fromLatin1(reserved);
            }
            break;
        }
        if (extension != nullptr && (row.gesture != QUILLET_GESTURE_CLICK || profile >= 0)) {
            extension->add(binding, row.gesture, profile);
        }
        if (!macro_name.isEmpty()) {
            copy_utf16(binding->macro_name, kMacroNameUnits, macro_name);
            return resolve_macro(binding, macro_name);
        }
        return true;
    }

    // A script wins over recorded steps; a macro that is missing or has neither stays a binding that does nothing.
    bool resolve_macro(binding_node* binding, const QString& name) {
        // The map holds pointers to bindings already in the block; they stay valid because no node
        // is freed while the build runs.
        if (const binding_node* earlier = resolved.value(name)) {
            copy_macro(*earlier, binding);
            return true;
        }
        std::optional<store::MacroRow> macro;
        if (!store::find_macro(db, name, macro)) {
            return false;
        }
        if (macro && !macro->script.isEmpty()) {
            binding->action = static_cast<int32_t>(EngineAction::script);
            copy_utf8_script(binding->text, kTextBytes, macro->script);
        } else if (macro && !read_steps(macro->data, binding)) {
            return false;
        }
        // Reached for a missing macro too, so a second binding with that name copies the empty
        // result instead of querying again. A failed read returns earlier and is not remembered.
        resolved.insert(name, binding);
        return true;
    }

    bool read_steps(const QString& data_table, binding_node* binding) {
        QVector<store::MacroDataRow> rows;
        if (!store::read_macro_steps(db, data_table, rows)) {
            return false;
        }
        macro_step** tail = &binding->steps;
        for (const store::MacroDataRow& row : rows) {
            set_step(*append_node(tail), row);
        }
        return true;
    }

    // A macro bound by several buttons is read once; the later bindings take what the first one got.
    static void copy_macro(const binding_node& from, binding_node* to) {
        to->action = from.action;
        std::memcpy(to->text, from.text, sizeof(to->text));
        // The target needs step nodes of its own, because free_engine_config deletes the list
        // under every binding; a shared list would be deleted twice.
        macro_step** tail = &to->steps;
        for (const macro_step* step = from.steps; step != nullptr; step = step->next) {
            macro_step* copy = append_node(tail);
            copy->code = step->code;
            copy->delay_ms = step->delay_ms;
        }
    }

    const QSqlDatabase& db;
    EngineExtension* const extension;
    QHash<QString, const binding_node*> resolved;
    QHash<int, int32_t> place_of_profile;
};

bool build(const QSqlDatabase& db, profile_node*& block, EngineExtension* extension) {
    profile_node* first = nullptr;
    bool complete = false;
    try {
        BlockBuilder builder(db, extension);
        complete = builder.read_profiles(first) && builder.read_times();
    } catch (...) {
        free_engine_config(first);
        if (extension != nullptr) {
            extension->clear();
        }
        throw;
    }
    if (!complete) {
        free_engine_config(first);
        if (extension != nullptr) {
            extension->clear();
        }
    }
    block = first;
    return complete;
}

} // namespace

void EngineExtension::set_notice(engine_notice_fn notice, void* context) {
    record_.notice = notice;
    record_.notice_context = context;
}

void EngineExtension::clear() {
    extras_.clear();
    profile_names_.clear();
    record_.extras = nullptr;
    record_.hold_ms = 0;
    record_.double_ms = 0;
}

void EngineExtension::add(const binding_node* binding, int32_t gesture, int32_t profile) {
    auto extra = std::make_unique<binding_extra>(binding_extra{nullptr, binding, gesture, profile});
    if (extras_.empty()) {
        record_.extras = extra.get();
    } else {
        extras_.back()->next = extra.get();
    }
    extras_.push_back(std::move(extra));
}

void EngineExtension::set_times(uint32_t hold_ms, uint32_t double_ms) {
    record_.hold_ms = hold_ms;
    record_.double_ms = double_ms;
}

bool build_engine_config(const QSqlDatabase& db, profile_node*& block) { return build(db, block, nullptr); }

bool build_engine_config(const QSqlDatabase& db, profile_node*& block, EngineExtension& extension) {
    extension.clear();
    return build(db, block, &extension);
}

std::vector<macro_step> linked_steps(const QVector<store::MacroDataRow>& rows) {
    std::vector<macro_step> steps(static_cast<std::size_t>(rows.size()));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        set_step(steps[i], rows[static_cast<int>(i)]);
        steps[i].next = i + 1 < steps.size() ? &steps[i + 1] : nullptr;
    }
    return steps;
}

void free_engine_config(profile_node*& block) {
    while (block != nullptr) {
        profile_node* profile = block;
        // The head moves on before the node is deleted, since next cannot be read afterwards; at
        // the end block itself is null.
        block = profile->next;
        while (profile->bindings != nullptr) {
            binding_node* binding = profile->bindings;
            profile->bindings = binding->next;
            while (binding->steps != nullptr) {
                macro_step* step = binding->steps;
                binding->steps = step->next;
                delete step;
            }
            delete binding;
        }
        delete profile;
    }
}

} // namespace quillet::builder
