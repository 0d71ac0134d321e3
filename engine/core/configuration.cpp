#include "engine/core/configuration.h"

#include "common/action_codes.h"
#include "engine/core/profile_choice.h"

#include <cstring>

namespace quillet::engine {

Binding copy_binding(const binding_node& node) {
    Binding binding;
    binding.code = node.code;
    binding.action = node.action;
    // Only what the action uses is kept.
    switch (static_cast<EngineAction>(node.action)) {
    case EngineAction::open:
    case EngineAction::explore:
        binding.target_path = std::u16string(bounded_text(node.target_path, kTargetPathUnits));
        break;
    case EngineAction::play_macro:
        for (const macro_step* step = node.steps; step != nullptr; step = step->next) {
            binding.steps.push_back({step->code, step->delay_ms});
        }
        break;
    case EngineAction::paste:
        binding.paste_text = paste_text_of(node);
        break;
    case EngineAction::script:
        binding.script = script_text_of(node);
        break;
    default:
        break;
    }
    return binding;
}

Configuration copy_configuration(const profile_node* block) {
    Configuration configuration;
    for (const profile_node* node = block; node != nullptr; node = node->next) {
        Profile profile;
        profile.is_current = node->is_current == 1;
        profile.exe_name = std::u16string(bounded_text(node->exe_name, kExeNameUnits));
        for (const binding_node* binding = node->bindings; binding != nullptr; binding = binding->next) {
            profile.bindings.push_back(copy_binding(*binding));
            profile.codes.push_back(binding->code);
        }
        configuration.profiles.push_back(std::move(profile));
    }
    return configuration;
}

std::u16string paste_text_of(const binding_node& binding) {
    constexpr std::size_t kUnits = kTextBytes / sizeof(char16_t);
    std::u16string text;
    for (std::size_t i = 0; i < kUnits; ++i) {
        char16_t unit;
        std::memcpy(&unit, binding.text + 2 * i, sizeof unit);
        if (unit == 0) {
            break;
        }
        text.push_back(unit);
    }
    return text;
}

bool binds_a_script(const Configuration& configuration) {
    for (const Profile& profile : configuration.profiles) {
        for (const Binding& binding : profile.bindings) {
            if (static_cast<EngineAction>(binding.action) == EngineAction::script && !binding.script.empty()) {
                return true;
            }
        }
    }
    return false;
}

std::string script_text_of(const binding_node& binding) {
    const char* bytes = reinterpret_cast<const char*>(binding.text);
    std::size_t n = 0;
    while (n < kTextBytes && bytes[n] != 0) {
        ++n;
    }
    return std::string(bytes, n);
}

} // namespace quillet::engine
