#include "app/builder/engine_config_builder.h"

#include "app/builder/action_mapping.h"
#include "app/builder/block_text.h"
#include "app/store/keymap_store.h"
#include "app/store/macro_data_store.h"
#include "app/store/macro_store.h"
#include "app/store/profile_store.h"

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
    Node* node = new Node();
    *tail = node;
    tail = &node->next;
    return node;
}

// One build, reading through the store. Lists grow in place inside the block, so whatever was built is reachable
// for freeing if an allocation fails.
class BlockBuilder {
public:
    explicit BlockBuilder(const QSqlDatabase& db) : db(db) {}

    bool read_profiles(profile_node*& first) {
        QVector<store::ProfileRow> rows;
        if (!store::read_profiles_by_id(db, rows)) {
            return false;
        }
        profile_node** tail = &first;
        for (const store::ProfileRow& row : rows) {
            profile_node* profile = append_node(tail);
            profile->is_current = row.type > 0 ? 1 : 0;
            copy_utf16(profile->exe_name, kExeNameUnits, row.exe);
            copy_utf16(profile->keymap_table, kKeymapTableUnits, row.keymap);
            if (!read_bindings(row.keymap, profile)) {
                return false;
            }
        }
        return true;
    }

private:
    bool read_bindings(const QString& keymap_table, profile_node* profile) {
        QVector<store::KeymapRow> rows;
        if (!store::read_keymap(db, keymap_table, rows)) {
            return false;
        }
        binding_node** tail = &profile->bindings;
        for (const store::KeymapRow& row : rows) {
            binding_node* binding = append_node(tail);
            binding->code = row.code;
            binding->action = static_cast<int32_t>(engine_action_for(row.action));
            // The full macro name is looked up, so a name longer than the block's field is still found.
            QString macro_name;
            if (const char* reserved = reserved_macro_for(row.action)) {
                macro_name = QString::fromLatin1(reserved);
            } else if (row.action == ActionCode::macro) {
                macro_name = row.macro;
            } else if (row.action == ActionCode::run_application || row.action == ActionCode::open_folder) {
                copy_utf16(binding->target_path, kTargetPathUnits, row.exe);
            } else if (row.action == ActionCode::paste_text) {
                copy_utf16_bytes(binding->text, kTextBytes, row.txt);
            }
            if (!macro_name.isEmpty()) {
                copy_utf16(binding->macro_name, kMacroNameUnits, macro_name);
                if (!resolve_macro(binding, macro_name)) {
                    return false;
                }
            }
        }
        return true;
    }

    // A script wins over recorded steps; a macro that is missing or has neither stays a binding that does nothing.
    bool resolve_macro(binding_node* binding, const QString& name) {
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
            macro_step* step = append_node(tail);
            if (row.type != store::kDelayStep) {
                step->code = row.code;
            } else {
                step->delay_ms = row.code;
            }
        }
        return true;
    }

    // A macro bound by several buttons is read once; the later bindings take what the first one got.
    static void copy_macro(const binding_node& from, binding_node* to) {
        to->action = from.action;
        std::memcpy(to->text, from.text, sizeof(to->text));
        macro_step** tail = &to->steps;
        for (const macro_step* step = from.steps; step != nullptr; step = step->next) {
            macro_step* copy = append_node(tail);
            copy->code = step->code;
            copy->delay_ms = step->delay_ms;
        }
    }

    const QSqlDatabase& db;
    QHash<QString, const binding_node*> resolved;
};

} // namespace

bool build_engine_config(const QSqlDatabase& db, profile_node*& block) {
    profile_node* first = nullptr;
    bool complete = false;
    try {
        complete = BlockBuilder(db).read_profiles(first);
    } catch (...) {
        free_engine_config(first);
        throw;
    }
    if (!complete) {
        free_engine_config(first);
    }
    block = first;
    return complete;
}

void free_engine_config(profile_node*& block) {
    while (block != nullptr) {
        profile_node* profile = block;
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
