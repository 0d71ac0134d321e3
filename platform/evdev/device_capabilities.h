#pragma once
// What an input device is and can send, as the kernel lists it, and what that makes of it for the hooks: a
// keyboard, a pointer, one to leave alone, and whether it can send the input a bound code names; and the devices of
// ours made after it: the twin a grabbed device's input goes on through, and the shared device of what is injected.
// Pure, over the kernel's identity and capability bits.

#include "platform/evdev/frame_filter.h"

#include <linux/input.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

namespace quillet::platform::evdev {

// The name of the shared virtual device the backend injects through; a device of this name is never read or
// grabbed, whichever process made it.
constexpr const char* kVirtualDeviceName = "quillet virtual input";
// How a twin's physical path begins, followed by the event node of the device it copies ("eventN"). A device whose
// path begins so is never read or grabbed: the name is its source's, so the path is what tells it apart.
constexpr const char* kTwinPhysPrefix = "quillet-twin-of:";

struct DeviceCapabilities {
    std::string name;
    input_id id{};
    std::string phys;
    std::bitset<EV_CNT> types;
    KeySet keys;
    std::bitset<REL_CNT> relative_axes;
    std::bitset<ABS_CNT> absolute_axes;
    // The range of each absolute axis, its value as it was when read.
    std::array<input_absinfo, ABS_CNT> axis_ranges{};
    std::bitset<MSC_CNT> misc;
    std::bitset<LED_CNT> leds;
    std::bitset<SW_CNT> switches;
    // Which switches were on when read.
    std::bitset<SW_CNT> switches_on;
    std::bitset<INPUT_PROP_CNT> properties;
    // The kernel's auto-repeat of held keys, when the device has EV_REP: the delay and the period in milliseconds.
    int32_t repeat_delay_ms = 0;
    int32_t repeat_period_ms = 0;

    // Left alone: devices whose absolute axes place a pointer, a finger, a stylus or a stick (touchpads, tablets,
    // touch screens, joysticks), since what they send is more than keys and movement; and our own virtual devices.
    // A volume or profile knob, or a miscellaneous axis, does not count: many a mouse's or keyboard's extra keys
    // come with one.
    bool left_alone() const;
    // Has the keys of typing (a letter) or a modifier key.
    bool keyboard() const;
    // Moves a pointer and has a button.
    bool pointer() const;
    // Can send the key, button or wheel notch that a bound Macro event code names.
    bool can_send(uint32_t code) const;
};

// The keys and buttons the shared device has: everything a keyboard or mouse may send, and none of the joystick,
// game pad and tablet buttons that would make readers take it for one of those.
KeySet virtual_device_keys();

// The shared device: a keyboard and a mouse of ours, which injected input goes out through.
DeviceCapabilities shared_device_capabilities();

// The twin of `source`, the device at event node `node_name`: the same name, bus, vendor, product and version,
// the same keys, axes and their ranges, lights, switches, properties and repeat, so the desktop's settings, the
// hardware database and the input library take it for the same device; only its physical path says it is ours.
// Force feedback and sounds are left out, since nothing of ours would carry them back to the source.
DeviceCapabilities twin_capabilities(const DeviceCapabilities& source, const std::string& node_name);

} // namespace quillet::platform::evdev
