#pragma once
// What the user picks for a button (stored in keymap tables) and what the engine does for a binding.

#include <cstdint>

namespace quillet {

enum class ActionCode : int32_t {
    default_behavior = 0,
    left_button = 1,
    right_button = 2,
    middle_button = 3,
    forward = 4,
    back = 5,
    run_application = 6,
    open_folder = 7,
    macro = 8,
    paste_text = 9,
    // The keymap row's `keys` holds the combination: a key's Macro event code with its modifier bits.
    keyboard_shortcut = 10,
    // The row's `target` holds the id of the profile.
    shift_while_held = 11,
    switch_profile = 12,
    pause_bindings = 13,
};

enum class EngineAction : int32_t {
    none = 0,
    open = 1,
    play_macro = 2,
    explore = 3,
    paste = 4,
    script = 5,
    // Starts `target_path` with the UTF-16 argument line in `text`, in the program's own folder.
    run_program = 6,
    // The bindings of another profile while the button is held; which profile, the binding's extra says
    // (common/engine_extension.h), as it does for the next two.
    shift_while_held = 7,
    switch_profile = 8,
    // Every binding stops acting, and every input passes, until a button with this action is pressed again.
    pause_bindings = 9,
};

} // namespace quillet
