#pragma once
// What the kernel's input events mean as event records, and what an injected record means as kernel events. No
// device is touched here, so every mapping is tested without one. Keys are named as the X servers of this desktop
// name them (their keycodes are the kernel's codes plus 8), so a macro recorded on one Linux backend plays on the
// other unchanged.

#include "common/input_records.h"
#include "platform/platform.h"
#include "platform/x11/input_translation.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quillet::platform::evdev {

// One kernel input event without its time stamp.
struct InputEvent {
    uint16_t type = 0;
    uint16_t code = 0;
    int32_t value = 0;
    bool operator==(const InputEvent& other) const {
        return type == other.type && code == other.code && value == other.value;
    }
};

// The kernel key codes that are keys of a keyboard with a record (the mouse buttons and the codes past the X
// keycode range have none).
bool is_recorded_key(uint16_t code);

// The record of a key going down (value 1), repeating (2, a press again, as the target desktop reports it) or up
// (0); nullopt for a code with no record.
std::optional<KeyboardRecord> key_record_of(uint16_t code, int32_t value, x11::HeldModifiers held, uint32_t time);

// The record of a mouse button going down or up; nullopt for a code that is not one of the five buttons.
std::optional<MouseRecord> button_record_of(uint16_t code, int32_t value, uint32_t time);

// The record of one notch of a wheel (REL_WHEEL or REL_HWHEEL) turned in the direction of `value`'s sign.
std::optional<MouseRecord> wheel_notch_record_of(uint16_t axis, int32_t value, uint32_t time);

// The record of movement, answered once for all the movement of one frame.
MouseRecord movement_record(uint32_t time);

// The kernel key code that types a scan code, or nullopt when no key has it.
std::optional<uint16_t> key_code_of_scan(uint32_t scan, bool extended);

// The kernel events that carry out one injected record, each step closed by its SYN_REPORT; empty when the record
// has no effect.
std::vector<InputEvent> events_of_injected(const InjectedInput& input);

} // namespace quillet::platform::evdev
