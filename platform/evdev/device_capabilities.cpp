#include "platform/evdev/device_capabilities.h"

#include "common/macro_codes.h"
#include "platform/linux/input/key_table.h"

namespace quillet::platform::evdev {
namespace {

constexpr uint16_t kModifierKeys[] = {KEY_LEFTCTRL, KEY_RIGHTCTRL, KEY_LEFTSHIFT, KEY_RIGHTSHIFT,
                                      KEY_LEFTALT,  KEY_RIGHTALT,  KEY_LEFTMETA,  KEY_RIGHTMETA};
// Absolute axes that place nothing: a volume or profile knob and the miscellaneous axis.
constexpr uint16_t kKnobAxes[] = {ABS_VOLUME, ABS_PROFILE, ABS_MISC};
constexpr uint16_t kSharedRelativeAxes[] = {REL_X, REL_Y, REL_HWHEEL, REL_WHEEL, REL_WHEEL_HI_RES, REL_HWHEEL_HI_RES};
constexpr uint16_t kSharedLights[] = {LED_NUML, LED_CAPSL, LED_SCROLLL, LED_COMPOSE, LED_KANA};
// What a twin does not take over from its source: nothing of ours would carry it back.
constexpr uint16_t kTypesNotCopied[] = {EV_SND, EV_FF, EV_PWR, EV_FF_STATUS};

void set_range(KeySet& keys, unsigned first, unsigned last) {
    for (unsigned code = first; code <= last; ++code) {
        keys[code] = true;
    }
}

} // namespace

bool DeviceCapabilities::left_alone() const {
    if (name == kVirtualDeviceName || phys.rfind(kTwinPhysPrefix, 0) == 0) {
        return true;
    }
    if (!types[EV_ABS]) {
        return false;
    }
    std::bitset<ABS_CNT> placing = absolute_axes;
    for (const uint16_t knob : kKnobAxes) {
        placing[knob] = false;
    }
    // A device that says it has absolute axes and lists none is taken at its word.
    return placing.any() || absolute_axes.none();
}

bool DeviceCapabilities::keyboard() const {
    if (!types[EV_KEY]) {
        return false;
    }
    if (keys[KEY_A]) {
        return true;
    }
    // A device without letters, such as a pedal sending only KEY_LEFTCTRL, still counts.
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

KeySet virtual_device_keys() {
    KeySet keys;
    // Both ends are inclusive, hence the - 1: this covers 1 to 0xFF and stops before BTN_MISC at
    // 0x100.
    set_range(keys, KEY_ESC, BTN_MISC - 1);
    set_range(keys, BTN_LEFT, BTN_TASK);
    set_range(keys, KEY_OK, BTN_DPAD_UP - 1);
    // Resumes at 0x224, leaving out the four D-pad buttons 0x220 to 0x223.
    set_range(keys, BTN_DPAD_RIGHT + 1, BTN_TRIGGER_HAPPY - 1);
    return keys;
}

DeviceCapabilities shared_device_capabilities() {
    DeviceCapabilities shared;
    shared.name = kVirtualDeviceName;
    shared.id.bustype = BUS_VIRTUAL;
    shared.id.vendor = 0x7175;  // "qu"
    shared.id.product = 0x696c; // "il"
    shared.id.version = 1;
    for (const uint16_t type : {EV_KEY, EV_REL, EV_MSC, EV_LED}) {
        shared.types[type] = true;
    }
    shared.keys = virtual_device_keys();
    for (const uint16_t axis : kSharedRelativeAxes) {
        shared.relative_axes[axis] = true;
    }
    shared.misc[MSC_SCAN] = true;
    for (const uint16_t light : kSharedLights) {
        shared.leds[light] = true;
    }
    return shared;
}

DeviceCapabilities twin_capabilities(const DeviceCapabilities& source, const std::string& node_name) {
    DeviceCapabilities twin = source;
    twin.phys = kTwinPhysPrefix + node_name;
    for (const uint16_t type : kTypesNotCopied) {
        twin.types[type] = false;
    }
    return twin;
}

} // namespace quillet::platform::evdev
