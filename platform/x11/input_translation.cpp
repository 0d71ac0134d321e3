#include "platform/x11/input_translation.h"

#include "common/macro_codes.h"
#include "platform/x11/key_table.h"

#include <algorithm>
#include <cstdlib>

namespace quillet::platform::x11 {
namespace {

constexpr int32_t kWheelDelta = 120;
constexpr uint32_t kVkF10 = 0x79;

uint32_t high_word(int32_t value) { return static_cast<uint32_t>(static_cast<uint16_t>(value)) << 16; }

MouseRecord mouse_record(uint32_t message, int32_t data, uint32_t time) {
    MouseRecord record;
    record.message = message;
    record.mouse_data = high_word(data);
    record.time = time;
    return record;
}

// The X button that a bound mouse code names.
std::optional<unsigned> button_of_code(uint32_t code) {
    switch (code & 0xFFFFu) {
    case kLeftButton:
        return 1;
    case kMiddleButton:
        return 2;
    case kRightButton:
        return 3;
    case kWheelForward:
        return 4;
    case kWheelBackward:
        return 5;
    case kHWheelLeft:
        return 6;
    case kHWheelRight:
        return 7;
    case kXButton1:
        return 8;
    case kXButton2:
        return 9;
    default:
        return std::nullopt;
    }
}

void add_clicks(std::vector<FakeEvent>& events, unsigned button, int notches) {
    for (int i = 0; i < notches; ++i) {
        events.push_back({FakeEvent::Kind::button, button, true});
        events.push_back({FakeEvent::Kind::button, button, false});
    }
}

// Wheel data in notches: a partial notch still scrolls one, as a smooth wheel's first step would.
void add_wheel(std::vector<FakeEvent>& events, int32_t data, unsigned positive_button, unsigned negative_button) {
    if (data == 0) {
        return;
    }
    const int notches = std::max(1, std::abs(data) / kWheelDelta);
    add_clicks(events, data > 0 ? positive_button : negative_button, notches);
}

} // namespace

std::optional<MouseRecord> mouse_record_of_button(unsigned button, bool press, uint32_t time) {
    switch (button) {
    case 1:
        return mouse_record(press ? kWmLButtonDown : kWmLButtonUp, 0, time);
    case 2:
        return mouse_record(press ? kWmMButtonDown : kWmMButtonUp, 0, time);
    case 3:
        return mouse_record(press ? kWmRButtonDown : kWmRButtonUp, 0, time);
    case 8:
    case 9:
        return mouse_record(press ? kWmXButtonDown : kWmXButtonUp, static_cast<int32_t>(button - 7), time);
    default:
        break;
    }
    if (!press) {
        return std::nullopt;
    }
    switch (button) {
    case 4:
        return mouse_record(kWmMouseWheel, kWheelDelta, time);
    case 5:
        return mouse_record(kWmMouseWheel, -kWheelDelta, time);
    case 6:
        return mouse_record(kWmMouseHWheel, -kWheelDelta, time);
    case 7:
        return mouse_record(kWmMouseHWheel, kWheelDelta, time);
    default:
        return std::nullopt;
    }
}

KeyboardRecord key_record_of_keycode(unsigned keycode, bool press, HeldModifiers held, uint32_t time) {
    const KeyIdentity key = key_of_keycode(keycode);
    const bool system = (held.alt && !held.ctrl) || key.vk == kVkF10;
    KeyboardRecord record;
    record.message = press ? (system ? kWmSysKeyDown : kWmKeyDown) : (system ? kWmSysKeyUp : kWmKeyUp);
    record.vk = key.vk;
    record.scan = key.scan;
    record.flags = key.extended ? kKeyExtended : 0;
    record.time = time;
    return record;
}

GrabTargets grab_targets_of(const std::vector<uint32_t>& codes) {
    GrabTargets targets;
    for (const uint32_t code : codes) {
        if (is_mouse_code(code)) {
            if (const auto button = button_of_code(code)) {
                targets.buttons.insert(*button);
            }
        } else if (const auto keycode = keycode_of_scan(code & 0xFFu, (code & kExtendedBit) != 0)) {
            targets.keycodes.insert(*keycode);
        }
    }
    return targets;
}

std::vector<FakeEvent> fake_events_of(const InjectedInput& input) {
    std::vector<FakeEvent> events;
    if (input.kind == InjectedInput::Kind::keyboard) {
        const bool press = (input.flags & kKeyEventKeyUp) == 0;
        const auto keycode = (input.flags & kKeyEventScanCode)
                                 ? keycode_of_scan(input.scan & 0xFFu, (input.flags & kKeyEventExtendedKey) != 0)
                                 : keycode_of_vk(input.vk);
        if (keycode) {
            events.push_back({FakeEvent::Kind::key, *keycode, press});
        }
        return events;
    }
    const auto button_if = [&](uint32_t flag, unsigned button, bool press) {
        if (input.flags & flag) {
            events.push_back({FakeEvent::Kind::button, button, press});
        }
    };
    button_if(kMouseEventLeftDown, 1, true);
    button_if(kMouseEventLeftUp, 1, false);
    button_if(kMouseEventRightDown, 3, true);
    button_if(kMouseEventRightUp, 3, false);
    button_if(kMouseEventMiddleDown, 2, true);
    button_if(kMouseEventMiddleUp, 2, false);
    if (input.mouse_data == 1 || input.mouse_data == 2) {
        const unsigned button = 7 + static_cast<unsigned>(input.mouse_data);
        button_if(kMouseEventXDown, button, true);
        button_if(kMouseEventXUp, button, false);
    }
    if (input.flags & kMouseEventWheel) {
        add_wheel(events, input.mouse_data, 4, 5);
    }
    if (input.flags & kMouseEventHWheel) {
        add_wheel(events, input.mouse_data, 7, 6);
    }
    return events;
}

} // namespace quillet::platform::x11
