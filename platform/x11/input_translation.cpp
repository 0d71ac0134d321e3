/*
 * Translates between X pointer buttons or keycodes and the program's own input records, in both
 * directions and without keeping state. Incoming buttons and keycodes become mouse and key events,
 * bound codes become the sets to grab, and an injected input is split into steps that turn into
 * fake presses and releases. Keys cross over by adding or subtracting kKeycodeOffset, buttons by
 * fixed switches that have to agree with one another. A button or code with no counterpart is
 * dropped without an error.
 */
#include "platform/x11/input_translation.h"

#include "common/macro_codes.h"
#include "platform/linux/input/injected_steps.h"
#include "platform/linux/input/key_table.h"

namespace quillet::platform::x11 {
namespace {

constexpr unsigned kWheelForwardButton = 4;
constexpr unsigned kWheelBackButton = 5;

MouseEvent button_event(MouseButton button, bool press, uint32_t time) {
    MouseEvent event;
    event.action = press ? MouseAction::press : MouseAction::release;
    event.button = button;
    event.time = time;
    return event;
}

MouseEvent wheel_event(MouseAction action, int32_t delta, uint32_t time) {
    MouseEvent event;
    event.action = action;
    event.wheel_delta = delta;
    event.time = time;
    return event;
}

// The X button that a bound mouse code names.
std::optional<unsigned> button_of_code(uint32_t code) {
    // The low 16 bits alone pick the button, so flags a code carries above them do not affect the
    // match.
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

// Keeps the same numbers as mouse_event_of_button, so an injected x1 goes out as button 8, which
// that function reads back as x1.
std::optional<unsigned> x_button_of(MouseButton button) {
    switch (button) {
    case MouseButton::left:
        return 1;
    case MouseButton::middle:
        return 2;
    case MouseButton::right:
        return 3;
    case MouseButton::x1:
        return 8;
    case MouseButton::x2:
        return 9;
    case MouseButton::none:
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<MouseEvent> mouse_event_of_button(unsigned button, bool press, uint32_t time) {
    switch (button) {
    case 1:
        return button_event(MouseButton::left, press, time);
    case 2:
        return button_event(MouseButton::middle, press, time);
    case 3:
        return button_event(MouseButton::right, press, time);
    case 8:
        return button_event(MouseButton::x1, press, time);
    case 9:
        return button_event(MouseButton::x2, press, time);
    default:
        break;
    }
    // X reports a wheel notch as a press and a release of a button; answering the press alone
    // gives one wheel event a notch instead of two.
    if (!press) {
        return std::nullopt;
    }
    // The sign carries the direction: button 4 gives +kWheelNotch and 5 gives -kWheelNotch, while
    // on the horizontal wheel the lower number, 6, is the negative one.
    switch (button) {
    case 4:
        return wheel_event(MouseAction::wheel, kWheelNotch, time);
    case 5:
        return wheel_event(MouseAction::wheel, -kWheelNotch, time);
    case 6:
        return wheel_event(MouseAction::horizontal_wheel, -kWheelNotch, time);
    case 7:
        return wheel_event(MouseAction::horizontal_wheel, kWheelNotch, time);
    default:
        return std::nullopt;
    }
}

uint16_t key_code_of_keycode(unsigned keycode) {
    // Keycode 38 gives 30. Without the range check, keycode 7 would wrap around in the unsigned
    // subtraction and come out as 65535 instead of 0.
    return keycode >= kKeycodeOffset ? static_cast<uint16_t>(keycode - kKeycodeOffset) : 0;
}

KeyEvent key_event_of_keycode(unsigned keycode, bool press, linux_desktop::HeldModifiers held, uint32_t time) {
    return linux_desktop::key_event_of(key_code_of_keycode(keycode), press, held, time);
}

GrabTargets grab_targets_of(const std::vector<uint32_t>& codes) {
    GrabTargets targets;
    for (const uint32_t code : codes) {
        if (is_mouse_code(code)) {
            // A mouse code without an X button ends here and is not tried as a key. Codes that
            // share a button or key fold into one entry of the set.
            if (const auto button = button_of_code(code)) {
                targets.buttons.insert(*button);
            }
        } else if (const auto key_code = linux_desktop::key_code_of_scan(code & 0xFFu, (code & kExtendedBit) != 0)) {
            targets.keycodes.insert(*key_code + kKeycodeOffset);
        }
    }
    return targets;
}

std::vector<FakeEvent> fake_events_of(const InjectedInput& input) {
    using linux_desktop::InjectedStep;
    std::vector<FakeEvent> events;
    for (const InjectedStep& step : linux_desktop::steps_of(input)) {
        switch (step.kind) {
        case InjectedStep::Kind::key:
            events.push_back({FakeEvent::Kind::key, step.key_code + kKeycodeOffset, step.press});
            break;
        case InjectedStep::Kind::button:
            // A step whose button is none adds nothing, so the result can be shorter than the list
            // of steps.
            if (const auto button = x_button_of(step.button)) {
                events.push_back({FakeEvent::Kind::button, *button, step.press});
            }
            break;
        case InjectedStep::Kind::notch: {
            // A wheel button clicks once a notch.
            const unsigned button = step.forward ? kWheelForwardButton : kWheelBackButton;
            events.push_back({FakeEvent::Kind::button, button, true});
            events.push_back({FakeEvent::Kind::button, button, false});
            break;
        }
        }
    }
    return events;
}

} // namespace quillet::platform::x11
