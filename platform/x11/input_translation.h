#pragma once
// What X input means in event records, and what an injected record means as X input. No X calls here, so every
// mapping is tested without a server.

#include "common/input_records.h"
#include "platform/platform.h"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace quillet::platform::x11 {

// The record of an X pointer button (1-9) going down or up; nullopt for the releases of the wheel buttons and for
// buttons no record has.
std::optional<MouseRecord> mouse_record_of_button(unsigned button, bool press, uint32_t time);

// The modifier keys held while a key event happens (the event's own key counts while it goes down or up).
struct HeldModifiers {
    bool alt = false;
    bool ctrl = false;
};

// The record of a key going down or up. As on the target desktop, keys typed with Alt and without Ctrl, and F10,
// are system keys.
KeyboardRecord key_record_of_keycode(unsigned keycode, bool press, HeldModifiers held, uint32_t time);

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

constexpr uint32_t kMouseEventHWheel = 0x1000;

// The XTest calls that carry out one injected record, in order; empty when the record has no effect here.
std::vector<FakeEvent> fake_events_of(const InjectedInput& input);

} // namespace quillet::platform::x11
