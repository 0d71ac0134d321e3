#pragma once
// Turning one input record into its Macro event code. The engine and the recorder both link this, so a
// recorded code always plays back and matches unchanged.

#include "input_records.h"

#include <cstdint>
#include <optional>

namespace quillet {

// Looks up the scan code of a virtual key for a key event that carries none.
using ScanLookup = uint32_t (*)(uint32_t vk, void* context);

// Forms the code of a key event and keeps `modifier_bits` up to date. A modifier key only changes the bits
// and yields no code.
std::optional<uint32_t> form_key_code(const KeyboardRecord& record, uint32_t& modifier_bits, ScanLookup lookup,
                                      void* lookup_context);

// Forms the code of a mouse event (never called for movement).
uint32_t form_mouse_code(const MouseRecord& record);

bool is_key_release(const KeyboardRecord& record);

} // namespace quillet
