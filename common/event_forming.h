#pragma once
// Turning one input event into its Macro event code. The engine and the recorder both link this, so a recorded
// code always plays back and matches unchanged.

#include "input_records.h"

#include <cstdint>
#include <optional>

namespace quillet {

// Looks up the scan code of a virtual key for a key event that carries none.
using ScanLookup = uint32_t (*)(uint32_t vk, void* context);

// Forms the code of a key event and keeps `modifier_bits` up to date. A modifier key only changes the bits
// and yields no code.
std::optional<uint32_t> form_key_code(const KeyEvent& event, uint32_t& modifier_bits, ScanLookup lookup,
                                      void* lookup_context);

// Forms the code of a press, a release or a wheel's turn (never called for movement): a button's press code, with
// the release bit for its release; a wheel's 0x20A (0x20E sideways) plus the low byte of its delta, so a notch
// forward is 0x282 and one back 0x292.
uint32_t form_mouse_code(const MouseEvent& event);

bool is_key_release(const KeyEvent& event);

} // namespace quillet
