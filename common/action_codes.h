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
};

enum class EngineAction : int32_t {
    none = 0,
    open = 1,
    play_macro = 2,
    explore = 3,
    paste = 4,
    script = 5,
};

} // namespace quillet
