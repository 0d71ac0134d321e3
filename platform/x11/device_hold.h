#pragma once
// A physical device the server gives to us alone between a consumed press and its release. Holding it keeps the
// release from the applications, but also everything else the device does meanwhile: the hold hands that on,
// through our XTest devices (which no grab of a physical device holds up) and by moving the pointer. No X calls
// here: it says what to hand on.

#include "platform/x11/input_translation.h"

#include <bitset>
#include <optional>
#include <vector>

namespace quillet::platform::x11 {

class DeviceHold {
public:
    // A pointer device held from the press of `button` at sprite position (x, y).
    static DeviceHold pointer(unsigned button, double x, double y);
    // A keyboard held from the press of `keycode`; `keys_down` are its keys already down then, which the
    // applications saw go down and must see go up.
    static DeviceHold keyboard(unsigned keycode, const std::bitset<256>& keys_down);

    // A press or release of the held device; `consumed` is the answer to a press. Returns what to hand on.
    std::vector<FakeEvent> on_button(unsigned button, bool press, bool consumed);
    std::vector<FakeEvent> on_key(unsigned keycode, bool press, bool consumed);
    // The held device's own sprite moved to (x, y): how far to move the pointer.
    struct Move {
        double dx = 0;
        double dy = 0;
    };
    std::optional<Move> on_motion(double x, double y);

    // The server has let go of the device: its buttons are all up, or the held key is.
    bool over() const { return over_; }
    // The keys handed on that are still down: once the hold is over their releases reach the applications from the
    // device itself, and our XTest device must let go of them too.
    const std::bitset<256>& keys_handed_on() const { return keys_handed_on_; }

private:
    DeviceHold(bool pointer, unsigned detail) : pointer_(pointer), detail_(detail) {}

    bool pointer_;
    unsigned detail_;
    double x_ = 0;
    double y_ = 0;
    bool over_ = false;
    std::bitset<32> buttons_down_;
    std::bitset<32> buttons_handed_on_;
    std::bitset<256> keys_handed_on_;
    std::bitset<256> keys_down_before_;
};

} // namespace quillet::platform::x11
