#pragma once
// What the kernel's input events mean as the program's input events, and what an injected input means as kernel
// events. No device is touched here, so every mapping is tested without one. Keys are named by the key table both
// Linux backends share, so a macro recorded on one plays on the other unchanged.

#include "common/input_records.h"
#include "platform/linux/input/key_events.h"
#include "platform/output.h"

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

// The event of a key going down (value 1), repeating (2, a press again, as the target desktop reports it) or up
// (0); nullopt for a code with no key event.
std::optional<KeyEvent> key_event_of(uint16_t code, int32_t value, linux_desktop::HeldModifiers held, uint32_t time);

// The event of a mouse button going down or up; nullopt for a code that is not one of the five buttons.
std::optional<MouseEvent> button_event_of(uint16_t code, int32_t value, uint32_t time);

// The event of one notch of a wheel (REL_WHEEL or REL_HWHEEL) turned in the direction of `value`'s sign.
std::optional<MouseEvent> wheel_notch_event_of(uint16_t axis, int32_t value, uint32_t time);

// The event of movement, answered once for all the movement of one frame.
MouseEvent movement_event(uint32_t time);

// The kernel events that carry out one injected input, each step closed by its SYN_REPORT; empty when it has no
// effect.
std::vector<InputEvent> events_of_injected(const InjectedInput& input);

} // namespace quillet::platform::evdev
