#pragma once
// The engine's own copy of a configuration block, made at start and never changed after. The hooks and the worker
// read only this copy, so the caller may free its block the moment stop returns, and a worker that stop had to
// leave behind keeps the copy alive itself.

#include "common/engine_config.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillet::engine {

struct MacroStep {
    uint32_t code = 0;     // Macro event code to inject; 0 in a pause step
    uint32_t delay_ms = 0; // wait after the step
    bool operator==(const MacroStep& other) const { return code == other.code && delay_ms == other.delay_ms; }
};

struct Binding {
    uint32_t code = 0;
    int32_t action = 0;
    std::u16string target_path; // open and explore
    std::u16string paste_text;  // paste
    std::string script;         // script
    std::vector<MacroStep> steps;
};

struct Profile {
    bool is_current = false;
    std::u16string exe_name;
    std::vector<Binding> bindings;
    // The bindings' Button codes, in binding order.
    std::vector<uint32_t> codes;
};

struct Configuration {
    std::vector<Profile> profiles;
};

// Whether any binding of any profile runs a script.
bool binds_a_script(const Configuration& configuration);

// Reads a whole block (null is an empty configuration). Every text stops at its zero unit or at its field's end;
// a binding keeps only what its Engine action code uses.
Configuration copy_configuration(const profile_node* block);
Binding copy_binding(const binding_node& node);

// The texts of a binding's text field: UTF-16 paste text up to its zero unit, UTF-8 script up to its zero byte.
std::u16string paste_text_of(const binding_node& binding);
std::string script_text_of(const binding_node& binding);

} // namespace quillet::engine
