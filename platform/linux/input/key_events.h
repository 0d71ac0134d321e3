#pragma once
// The key events of both Linux backends: which modifier keys are held while a key goes down or up, and the event a
// kernel key code makes with them. Pure.

#include "common/input_records.h"

#include <bitset>
#include <cstdint>

namespace quillet::platform::linux_desktop {

// The modifier keys held while a key event happens, as far as they make it a system key.
struct HeldModifiers {
    bool alt = false;
    bool ctrl = false;
};

// Follows the Alt and Ctrl keys of every keyboard together, from their presses and releases.
class ModifierKeys {
public:
    // Notes a key going down (`press`) or up and tells what is held for its own event: the key itself counts while
    // it goes down and while it goes up. Keys other than Alt and Ctrl change nothing.
    HeldModifiers note(uint16_t key_code, bool press);
    HeldModifiers held() const;

private:
    // Left Alt, right Alt, left Ctrl, right Ctrl.
    std::bitset<4> down_;
};

// The event of a key going down or up. As on the target desktop, keys typed with Alt and without Ctrl, and F10,
// are system keys.
KeyEvent key_event_of(uint16_t key_code, bool press, HeldModifiers held, uint32_t time);

} // namespace quillet::platform::linux_desktop
