#include "platform/linux/input/key_events.h"

#include "platform/linux/input/key_table.h"

#include <linux/input-event-codes.h>

namespace quillet::platform::linux_desktop {
namespace {

constexpr uint32_t kVkF10 = 0x79;

int slot_of(uint16_t key_code) {
    switch (key_code) {
    case KEY_LEFTALT:
        return 0;
    case KEY_RIGHTALT:
        return 1;
    case KEY_LEFTCTRL:
        return 2;
    case KEY_RIGHTCTRL:
        return 3;
    default:
        return -1;
    }
}

} // namespace

HeldModifiers ModifierKeys::held() const { return {down_[0] || down_[1], down_[2] || down_[3]}; }

HeldModifiers ModifierKeys::note(uint16_t key_code, bool press) {
    const int slot = slot_of(key_code);
    if (slot < 0) {
        return held();
    }
    if (press) {
        down_[slot] = true;
        return held();
    }
    const HeldModifiers before = held();
    down_[slot] = false;
    return before;
}

KeyEvent key_event_of(uint16_t key_code, bool press, HeldModifiers held, uint32_t time) {
    const KeyIdentity key = key_of(key_code);
    const bool system = (held.alt && !held.ctrl) || key.vk == kVkF10;
    KeyEvent event;
    event.action = press ? (system ? KeyAction::system_press : KeyAction::press)
                         : (system ? KeyAction::system_release : KeyAction::release);
    event.vk = key.vk;
    event.scan = key.scan;
    event.extended = key.extended;
    event.time = time;
    return event;
}

} // namespace quillet::platform::linux_desktop
