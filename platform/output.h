#pragma once
// The input we send to the desktop: macro steps, and the Ctrl+V of a paste.

#include "common/input_records.h"

#include <cstdint>

namespace quillet::platform {

// One synthetic key, button or wheel step.
struct InjectedInput {
    enum class Kind { key, button, wheel };
    Kind kind = Kind::key;
    // A key is named by its scan code (with `extended`) when `by_scan_code` is set, else by its virtual key.
    bool by_scan_code = false;
    uint32_t vk = 0;
    uint32_t scan = 0;
    bool extended = false;
    MouseButton button = MouseButton::none;
    // A key or button going up; otherwise it goes down.
    bool release = false;
    // A wheel's turn, kWheelNotch a notch, positive forward.
    int32_t wheel_delta = 0;
    // The time stamp the desktop is asked to give the input, in its own milliseconds; 0 lets it stamp the input.
    uint32_t time = 0;
};

class Output {
public:
    virtual ~Output() = default;
    // Sends the input at once, as the desktop's own would come; a step the desktop has no way to send is dropped.
    virtual void inject(const InjectedInput& input) = 0;
};

} // namespace quillet::platform
