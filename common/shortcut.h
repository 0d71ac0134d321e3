#pragma once
// A keyboard shortcut as it is stored and played: one key's Macro event code (press form) with the modifier bits it
// is sent with. Played as a macro of two steps, the key's press and its release, both carrying the modifiers: the
// playback brings the modifiers down before the key (in bit order), keeps them through the release and lets them go
// after it, and a macro cut short lets go of everything it holds.

#include "common/macro_codes.h"

#include <array>
#include <cstdint>

namespace quillet {

// A stored shortcut worth playing: a key (not a mouse code, not a modifier alone, no release bits).
constexpr bool is_shortcut_code(uint32_t keys) {
    return (keys & 0xFFu) != 0 && !is_mouse_code(keys) && is_press(keys) && (keys & 0xF8000000u) == 0;
}

// The press and the release step of the shortcut.
constexpr std::array<uint32_t, 2> shortcut_steps(uint32_t keys) { return {keys, keys | kKeyUpBit}; }

} // namespace quillet
