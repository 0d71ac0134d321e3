#pragma once
// One frame of a device's events (everything up to its SYN_REPORT), split into what the hooks consume and what goes
// on to applications, unchanged and in order. Pure: the hooks' answers come through an interface.

#include "platform/evdev/evdev_translation.h"
#include "platform/input_hooks.h"
#include "platform/linux/input/key_events.h"

#include <linux/input-event-codes.h>

#include <bitset>
#include <cstdint>
#include <vector>

namespace quillet::platform::evdev {

using KeySet = std::bitset<KEY_CNT>;

// How a device's frames are treated.
struct DeviceTraits {
    // Its events reach applications only through us; otherwise only its modifier keys are offered, and nothing
    // of it is forwarded (it reaches applications by itself).
    bool grabbed = false;
};

// The wheel directions whose notches may be consumed: their high-resolution movement short of a notch is withheld
// too, so a consumed notch does not scroll a little anyway.
struct WheelHold {
    bool forward = false;
    bool backward = false;
    bool right = false;
    bool left = false;
};

class FrameAnswers {
public:
    virtual ~FrameAnswers() = default;
    virtual Verdict on_key(const KeyEvent& event) = 0;
    virtual Verdict on_mouse(const MouseEvent& event) = 0;
};

class FrameFilter {
public:
    // Offers the frame's keys, buttons, wheel notches and movement to `answers` in the order they happened, keeps
    // `device_keys` (the keys and buttons the device holds) up to date, and puts into `out` the events that go on,
    // closed by SYN_REPORT; nothing when none does.
    void filter(const std::vector<InputEvent>& frame, const DeviceTraits& traits, const WheelHold& hold,
                KeySet& device_keys, FrameAnswers& answers, uint32_t time, std::vector<InputEvent>& out);

private:
    // The modifier keys held on all devices together, for the kind of key event.
    linux_desktop::ModifierKeys modifiers_;
    // What goes on of each event of the frame: whether, and with which value. Kept from frame to frame.
    std::vector<bool> kept_;
    std::vector<int32_t> values_;
};

} // namespace quillet::platform::evdev
