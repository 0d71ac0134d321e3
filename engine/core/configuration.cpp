/*
 * Turns the caller's linked lists of profiles, bindings and macro steps into vectors and strings
 * the engine owns. copy_configuration joins each binding with its entry in the optional extension,
 * then gather_buttons groups a profile's bindings by physical button. Bindings are referred to by
 * their place in the vector, so their order must not change afterwards.
 */
#include "engine/core/configuration.h"

#include "common/action_codes.h"
#include "common/macro_codes.h"
#include "engine/core/profile_choice.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace quillet::engine {

// Fills in only what the node itself holds. Gesture and target profile keep their defaults here,
// and copy_configuration sets them from the extension.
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
    case EngineAction::run_program:
        binding.target_path = std::u16string(bounded_text(node.target_path, kTargetPathUnits));
        // The argument line shares the node's text field with paste text and scripts; the action
        // code decides how those bytes are read.
        binding.arguments = paste_text_of(node);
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

namespace {

// The fields of an extension within the size its caller declared; the rest read as 0.
engine_extension readable_part(const engine_extension* extension) {
    engine_extension part{};
    if (extension != nullptr) {
        // The smaller size wins: a caller with a shorter structure is not read past its end, and a
        // longer one does not overrun the local copy.
        std::memcpy(&part, extension, std::min<std::size_t>(extension->size, sizeof part));
    }
    return part;
}

std::unordered_map<const binding_node*, const binding_extra*> extras_by_binding(const engine_extension& extension) {
    std::unordered_map<const binding_node*, const binding_extra*> extras;
    for (const binding_extra* extra = extension.extras; extra != nullptr; extra = extra->next) {
        // Keyed by the address of the caller's node, so an entry counts only if it points at a
        // node of the same block. emplace keeps the first entry when two name the same binding.
        extras.emplace(extra->binding, extra);
    }
    return extras;
}

void gather_buttons(Profile& profile) {
    for (std::size_t i = 0; i < profile.bindings.size(); ++i) {
        const Binding& binding = profile.bindings[i];
        Button* button = nullptr;
        for (Button& known : profile.buttons) {
            // Codes that differ only in bits outside kMatchMask, such as the release bits, count
            // as one button.
            if (codes_match(known.code, binding.code)) {
                button = &known;
                break;
            }
        }
        if (button == nullptr) {
            profile.buttons.push_back(Button{binding.code, {-1, -1, -1}});
            button = &profile.buttons.back();
        }
        int& action = button->actions[static_cast<std::size_t>(binding.gesture)];
        // Only an empty place is filled, so the earliest binding wins. If bindings 0, 1 and 2 of
        // one button are click, hold and click, its actions become 0, 1 and -1, and binding 2 is
        // never reached through the button.
        if (action < 0) {
            action = static_cast<int>(i);
        }
    }
}

} // namespace

// copy_configuration uses this to set beyond_clicks. An action missing from this list would not
// send presses through the router when it is the only special binding of a configuration.
bool acts_on_state(int32_t action) {
    switch (static_cast<EngineAction>(action)) {
    case EngineAction::shift_while_held:
    case EngineAction::switch_profile:
    case EngineAction::pause_bindings:
        return true;
    default:
        return false;
    }
}

Configuration copy_configuration(const profile_node* block, const engine_extension* extension) {
    const engine_extension readable = readable_part(extension);
    const auto extras = extras_by_binding(readable);
    Configuration configuration;
    // Zero stands for "not given", whether the caller wrote it or the field lies outside the
    // declared size; the default threshold then stays.
    if (readable.hold_ms != 0) {
        configuration.hold_ms = readable.hold_ms;
    }
    if (readable.double_ms != 0) {
        configuration.double_ms = readable.double_ms;
    }
    // Counted before any profile is copied, because a binding may name a profile that comes later
    // in the list.
    std::size_t profile_count = 0;
    for (const profile_node* node = block; node != nullptr; node = node->next) {
        ++profile_count;
    }
    for (const profile_node* node = block; node != nullptr; node = node->next) {
        Profile profile;
        profile.is_current = node->is_current == 1;
        profile.exe_name = std::u16string(bounded_text(node->exe_name, kExeNameUnits));
        for (const binding_node* binding = node->bindings; binding != nullptr; binding = binding->next) {
            Binding copy = copy_binding(*binding);
            const auto extra = extras.find(binding);
            if (extra != extras.end()) {
                const int32_t gesture = extra->second->gesture;
                if (gesture == QUILLET_GESTURE_HOLD || gesture == QUILLET_GESTURE_DOUBLE_CLICK) {
                    copy.gesture = static_cast<Gesture>(gesture);
                }
                const int32_t place = extra->second->profile;
                // With three profiles, places 0 to 2 are taken; 3 or a negative place leaves
                // target_profile at -1.
                if (place >= 0 && static_cast<std::size_t>(place) < profile_count) {
                    copy.target_profile = place;
                }
            }
            // Once true it stays true, for all profiles: a single hold in one of them sends every
            // profile's presses through the router.
            configuration.beyond_clicks =
                configuration.beyond_clicks || copy.gesture != Gesture::click || acts_on_state(copy.action);
            profile.bindings.push_back(std::move(copy));
            // Pushed together with the binding, so that codes[i] belongs to bindings[i];
            // Engine::enqueue_event finds a match in one and uses its index in the other.
            profile.codes.push_back(binding->code);
        }
        // Runs after the last binding is in, since it records places in the finished vector.
        gather_buttons(profile);
        configuration.profiles.push_back(std::move(profile));
    }
    return configuration;
}

std::u16string paste_text_of(const binding_node& binding) {
    constexpr std::size_t kUnits = kTextBytes / sizeof(char16_t);
    std::u16string text;
    for (std::size_t i = 0; i < kUnits; ++i) {
        char16_t unit;
        // Copied bytewise, so the text field needs no alignment for 16-bit units. A text that
        // fills the whole field needs no zero unit; the loop ends at the field's size.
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
            // An empty script does not count, in line with run_binding, which skips it; the worker
            // then has no reason to warm up the interpreter.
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
    // The length is tested before the byte is read, so a script that fills the field without a
    // zero byte is taken whole and nothing beyond it is touched.
    while (n < kTextBytes && bytes[n] != 0) {
        ++n;
    }
    return std::string(bytes, n);
}

} // namespace quillet::engine
