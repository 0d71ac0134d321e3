#include "app/builder/engine_config_builder.h"

#include "app/builder/action_mapping.h"
#include "app/builder/block_text.h"
#include "app/store/table_names.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <vector>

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

// Lists grow in place inside the block, so whatever was built is reachable for freeing if an allocation fails.
void read_steps(const QSqlDatabase& db, const QString& stored_table, binding_node* binding) {
    const QString table = store::usable_macro_data_table(stored_table);
    if (table.isEmpty()) {
        return;
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    macro_step** tail = &binding->steps;
    if (query.exec(QStringLiteral("SELECT type,code FROM ") + table)) {
        while (query.next()) {
            macro_step* step = append_node(tail);
            const uint32_t code = query.value(1).toUInt();
            if (query.value(0).toInt() != 0) {
                step->code = code;
            } else {
                step->delay_ms = code;
            }
        }
    }
}

// A script wins over recorded steps; a macro that is missing or has neither stays a binding that does nothing.
void resolve_macro(const QSqlDatabase& db, binding_node* binding, const QString& macro_name) {
    QString data_table;
    QString script;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (query.prepare(QStringLiteral("SELECT data,script FROM macros WHERE name=?"))) {
        query.addBindValue(macro_name);
        if (query.exec() && query.next()) {
            data_table = query.value(0).toString();
            script = query.value(1).toString();
        }
    }
    if (!script.isEmpty()) {
        binding->action = static_cast<int32_t>(EngineAction::script);
        copy_utf8_script(binding->text, kTextBytes, script);
    } else if (!data_table.isEmpty()) {
        read_steps(db, data_table, binding);
    }
}

void read_bindings(const QSqlDatabase& db, const QString& stored_table, profile_node* profile) {
    const QString table = store::usable_keymap_table(stored_table);
    if (table.isEmpty()) {
        return;
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    binding_node** tail = &profile->bindings;
    // The full macro names, so a name longer than the block's field is still found.
    std::vector<std::pair<binding_node*, QString>> macro_bindings;
    if (query.exec(QStringLiteral("SELECT code,action,macro,exe,txt FROM ") + table)) {
        while (query.next()) {
            binding_node* binding = append_node(tail);
            binding->code = query.value(0).toUInt();
            const int32_t action_code = query.value(1).toInt();
            binding->action = static_cast<int32_t>(engine_action_for(action_code));
            QString macro_name;
            if (const char* reserved = reserved_macro_for(action_code)) {
                macro_name = QString::fromLatin1(reserved);
            } else if (action_code == static_cast<int32_t>(ActionCode::macro)) {
                macro_name = query.value(2).toString();
            } else if (action_code == static_cast<int32_t>(ActionCode::run_application) ||
                       action_code == static_cast<int32_t>(ActionCode::open_folder)) {
                copy_utf16(binding->target_path, kTargetPathUnits, query.value(3).toString());
            } else if (action_code == static_cast<int32_t>(ActionCode::paste_text)) {
                copy_utf16_bytes(binding->text, kTextBytes, query.value(4).toString());
            }
            if (!macro_name.isEmpty()) {
                copy_utf16(binding->macro_name, kMacroNameUnits, macro_name);
                macro_bindings.emplace_back(binding, macro_name);
            }
        }
    }
    for (const auto& [binding, macro_name] : macro_bindings) {
        resolve_macro(db, binding, macro_name);
    }
}

} // namespace

profile_node* build_engine_config(const QSqlDatabase& db) {
    profile_node* first = nullptr;
    try {
        profile_node** tail = &first;
        std::vector<std::pair<profile_node*, QString>> keymaps;
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (query.exec(QStringLiteral("SELECT type,exe,keymap FROM profiles"))) {
            while (query.next()) {
                profile_node* profile = append_node(tail);
                profile->is_current = query.value(0).toInt() > 0 ? 1 : 0;
                copy_utf16(profile->exe_name, kExeNameUnits, query.value(1).toString());
                const QString keymap = query.value(2).toString();
                copy_utf16(profile->keymap_table, kKeymapTableUnits, keymap);
                keymaps.emplace_back(profile, keymap);
            }
        }
        for (const auto& [profile, keymap] : keymaps) {
            read_bindings(db, keymap, profile);
        }
    } catch (...) {
        free_engine_config(first);
        throw;
    }
    return first;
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
