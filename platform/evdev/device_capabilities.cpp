#include "platform/evdev/device_capabilities.h"

#include "common/macro_codes.h"
#include "platform/linux/input/key_table.h"

namespace quillet::platform::evdev {
namespace {

constexpr uint16_t kModifierKeys[] = {KEY_LEFTCTRL, KEY_RIGHTCTRL, KEY_LEFTSHIFT, KEY_RIGHTSHIFT,
                                      KEY_LEFTALT,  KEY_RIGHTALT,  KEY_LEFTMETA,  KEY_RIGHTMETA};

void set_range(KeySet& keys, unsigned first, unsigned last) {
    for (unsigned code = first; code <= last; ++code) {
        keys[code] = true;
    }
}

} // namespace

bool DeviceCapabilities::left_alone() const { return types[EV_ABS] || name == kVirtualDeviceName; }

bool DeviceCapabilities::keyboard() const {
    if (!types[EV_KEY]) {
        return false;
    }
    if (keys[KEY_A]) {
        return true;
    }
    for (const uint16_t key : kModifierKeys) {
        if (keys[key]) {
            return true;
        }
    }
    return false;
}

bool DeviceCapabilities::pointer() const {
    if (!types[EV_REL] || !relative_axes[REL_X] || !relative_axes[REL_Y] || !types[EV_KEY]) {
        return false;
    }
    for (unsigned button = BTN_LEFT; button <= BTN_TASK; ++button) {
        if (keys[button]) {
            return true;
        }
    }
    return false;
}

bool DeviceCapabilities::can_send(uint32_t code) const {
    if (!is_mouse_code(code)) {
        const auto key = linux_desktop::key_code_of_scan(code & 0xFFu, (code & kExtendedBit) != 0);
        return key && types[EV_KEY] && keys[*key];
    }
    if (!pointer()) {
        return false;
    }
    switch (code & 0xFFFFu) {
    case kLeftButton:
        return keys[BTN_LEFT];
    case kRightButton:
        return keys[BTN_RIGHT];
    case kMiddleButton:
        return keys[BTN_MIDDLE];
    case kXButton1:
        return keys[BTN_SIDE] || keys[BTN_BACK];
    case kXButton2:
        return keys[BTN_EXTRA] || keys[BTN_FORWARD];
    case kWheelForward:
    case kWheelBackward:
        return relative_axes[REL_WHEEL];
    case kHWheelRight:
    case kHWheelLeft:
        return relative_axes[REL_HWHEEL];
    default:
        return false;
    }
}

DeviceTraits DeviceCapabilities::traits(bool grabbed) const {
    DeviceTraits traits;
    traits.grabbed = grabbed;
    traits.high_resolution_wheel = relative_axes[REL_WHEEL_HI_RES];
    traits.high_resolution_hwheel = relative_axes[REL_HWHEEL_HI_RES];
    return traits;
}

KeySet virtual_device_keys() {
    KeySet keys;
    set_range(keys, KEY_ESC, BTN_MISC - 1);
    set_range(keys, BTN_LEFT, BTN_TASK);
    set_range(keys, KEY_OK, BTN_DPAD_UP - 1);
    set_range(keys, BTN_DPAD_RIGHT + 1, BTN_TRIGGER_HAPPY - 1);
    return keys;
}

} // namespace quillet::platform::evdev
