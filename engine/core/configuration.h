#pragma once
// The engine's own copy of a configuration block, made at start and never changed after. The hooks and the worker
// read only this copy, so the caller may free its block the moment stop returns, and a worker that stop had to
// leave behind keeps the copy alive itself.

#include "common/engine_config.h"
#include "common/engine_extension.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quillet::engine {

struct MacroStep {
    uint32_t code = 0;     // Macro event code to inject; 0 in a pause step
    uint32_t delay_ms = 0; // wait after the step
    bool operator==(const MacroStep& other) const { return code == other.code && delay_ms == other.delay_ms; }
};

enum class Gesture { click = 0, hold = 1, double_click = 2 };
constexpr std::size_t kGestures = 3;

class MacroPlan;

struct Binding {
    uint32_t code = 0;
    int32_t action = 0;
    std::u16string target_path; // open, explore and run
    std::u16string paste_text;  // paste
    std::u16string arguments;   // run: the argument line
    std::string script;         // script
    std::vector<MacroStep> steps;
    // The steps worked out for the desktop's output, once the engine has it; without, they are worked out as they
    // play.
    std::shared_ptr<const MacroPlan> macro;
    Gesture gesture = Gesture::click;
    int target_profile = -1; // shift while held and switch: the place of the profile named, -1 for none
};

// One physical button or key of a profile: what each of its gestures does, as places in the profile's bindings (-1
// for none). A button's first binding of a gesture decides, as the first matching binding always did.
struct Button {
    uint32_t code = 0;
    int actions[kGestures] = {-1, -1, -1};

    int action_of(Gesture gesture) const { return actions[static_cast<std::size_t>(gesture)]; }
    // Acts on its press alone: no hold and no double click to wait for.
    bool click_only() const { return action_of(Gesture::hold) < 0 && action_of(Gesture::double_click) < 0; }
};

struct Profile {
    bool is_current = false;
    std::u16string exe_name;
    std::vector<Binding> bindings;
    // The bindings' Button codes, in binding order.
    std::vector<uint32_t> codes;
    // The bindings gathered by button, in the order of each button's first binding.
    std::vector<Button> buttons;
};

struct Configuration {
    std::vector<Profile> profiles;
    // The thresholds of hold and double click, in milliseconds.
    uint32_t hold_ms = 400;
    uint32_t double_ms = 250;
    // Whether any binding is more than a click that runs a worker's action (a hold, a double click, a layer, a
    // switch of profile, a pause): only then do presses go through the gesture rules.
    bool beyond_clicks = false;
};

// Whether any binding of any profile runs a script.
bool binds_a_script(const Configuration& configuration);

// Reads a whole block (null is an empty configuration) with its extension (null: every binding a click, the default
// thresholds). Every text stops at its zero unit or at its field's end; a binding keeps only what its Engine action
// code uses. Only the fields within the extension's declared size are read.
Configuration copy_configuration(const profile_node* block, const engine_extension* extension = nullptr);
Binding copy_binding(const binding_node& node);

// Whether an Engine action code is carried out by the engine itself, on its hook's answer (a layer, a switch of
// profile, a pause), rather than by the worker.
bool acts_on_state(int32_t action);

// The texts of a binding's text field: UTF-16 paste text up to its zero unit, UTF-8 script up to its zero byte.
std::u16string paste_text_of(const binding_node& binding);
std::string script_text_of(const binding_node& binding);

} // namespace quillet::engine
