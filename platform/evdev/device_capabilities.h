#pragma once
// What an input device can send, as the kernel lists it, and what that makes of it for the hooks: a keyboard, a
// pointer, one to leave alone, and whether it can send the input a bound code names. Pure, over the kernel's
// capability bits.

#include "platform/evdev/frame_filter.h"

#include <linux/input-event-codes.h>

#include <bitset>
#include <cstdint>
#include <string>

namespace quillet::platform::evdev {

// The name of the virtual device the backend writes to; a device of this name is never read or grabbed, whichever
// process made it.
constexpr const char* kVirtualDeviceName = "quillet virtual input";

struct DeviceCapabilities {
    std::string name;
    std::bitset<EV_CNT> types;
    KeySet keys;
    std::bitset<REL_CNT> relative_axes;
    std::bitset<LED_CNT> leds;

    // Devices with absolute axes (touchpads, tablets, touch screens, joysticks) are left alone: the virtual device
    // could not carry their axes. So are our own virtual devices.
    bool left_alone() const;
    // Has the keys of typing (a letter) or a modifier key.
    bool keyboard() const;
    // Moves a pointer and has a button.
    bool pointer() const;
    // Can send the key, button or wheel notch that a bound Macro event code names.
    bool can_send(uint32_t code) const;
    DeviceTraits traits(bool grabbed) const;
};

// The keys and buttons the virtual device has: everything a keyboard or mouse may send, and none of the joystick,
// game pad and tablet buttons that would make readers take it for one of those.
KeySet virtual_device_keys();

} // namespace quillet::platform::evdev
