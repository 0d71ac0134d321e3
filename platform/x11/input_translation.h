#pragma once
// What X input means as the program's input events, and what an injected input means as X input. No X calls here,
// so every mapping is tested without a server.

#include "common/input_records.h"
#include "platform/linux/input/key_events.h"
#include "platform/output.h"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace quillet::platform::x11 {

// An X server of this desktop names a key by its kernel key code plus this.
constexpr unsigned kKeycodeOffset = 8;

// The event of an X pointer button (1-9) going down or up; nullopt for the releases of the wheel buttons and for
// buttons no event has.
std::optional<MouseEvent> mouse_event_of_button(unsigned button, bool press, uint32_t time);

// The event of a key going down or up.
KeyEvent key_event_of_keycode(unsigned keycode, bool press, linux_desktop::HeldModifiers held, uint32_t time);

// The kernel key code of an X keycode, for the key tables; 0 for a keycode below the kernel's range.
uint16_t key_code_of_keycode(unsigned keycode);

// What a set of bound codes asks the server to grab: pointer buttons and keycodes.
struct GrabTargets {
    std::set<unsigned> buttons;
    std::set<unsigned> keycodes;
    bool operator==(const GrabTargets& other) const { return buttons == other.buttons && keycodes == other.keycodes; }
};
GrabTargets grab_targets_of(const std::vector<uint32_t>& codes);

// One XTest call.
struct FakeEvent {
    enum class Kind { key, button } kind = Kind::key;
    unsigned detail = 0; // keycode or button number
    bool press = true;
    bool operator==(const FakeEvent& other) const {
        return kind == other.kind && detail == other.detail && press == other.press;
    }
};

// The XTest calls that carry out one injected input, in order; empty when it has no effect here.
std::vector<FakeEvent> fake_events_of(const InjectedInput& input);

} // namespace quillet::platform::x11
