#include "platform/evdev/evdev_translation.h"

#include "platform/linux/input/injected_steps.h"
#include "platform/linux/input/key_table.h"

#include <linux/input-event-codes.h>

namespace quillet::platform::evdev {
namespace {

constexpr int32_t kHighResolutionNotch = 120;

// The button a kernel button code stands for. Mice name their thumb buttons either side/extra or back/forward; both
// pairs are the target desktop's X buttons 1 and 2.
std::optional<MouseButton> button_of(uint16_t code) {
    switch (code) {
    case BTN_LEFT:
        return MouseButton::left;
    case BTN_MIDDLE:
        return MouseButton::middle;
    case BTN_RIGHT:
        return MouseButton::right;
    case BTN_SIDE:
    case BTN_BACK:
        return MouseButton::x1;
    case BTN_EXTRA:
    case BTN_FORWARD:
        return MouseButton::x2;
    default:
        return std::nullopt;
    }
}

std::optional<uint16_t> button_code_of(MouseButton button) {
    switch (button) {
    case MouseButton::left:
        return BTN_LEFT;
    case MouseButton::middle:
        return BTN_MIDDLE;
    case MouseButton::right:
        return BTN_RIGHT;
    case MouseButton::x1:
        return BTN_SIDE;
    case MouseButton::x2:
        return BTN_EXTRA;
    case MouseButton::none:
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<KeyEvent> key_event_of(uint16_t code, int32_t value, linux_desktop::HeldModifiers held, uint32_t time) {
    if (!linux_desktop::has_key_event(code)) {
        return std::nullopt;
    }
    return linux_desktop::key_event_of(code, value != 0, held, time);
}

std::optional<MouseEvent> button_event_of(uint16_t code, int32_t value, uint32_t time) {
    const auto button = button_of(code);
    if (!button) {
        return std::nullopt;
    }
    MouseEvent event;
    event.action = value != 0 ? MouseAction::press : MouseAction::release;
    event.button = *button;
    event.time = time;
    return event;
}

std::optional<MouseEvent> wheel_notch_event_of(uint16_t axis, int32_t value, uint32_t time) {
    if (value == 0 || (axis != REL_WHEEL && axis != REL_HWHEEL)) {
        return std::nullopt;
    }
    MouseEvent event;
    event.action = axis == REL_WHEEL ? MouseAction::wheel : MouseAction::horizontal_wheel;
    event.wheel_delta = value > 0 ? kWheelNotch : -kWheelNotch;
    event.time = time;
    return event;
}

MouseEvent movement_event(uint32_t time) {
    MouseEvent event;
    event.action = MouseAction::move;
    event.time = time;
    return event;
}

std::vector<InputEvent> events_of_injected(const InjectedInput& input) {
    using linux_desktop::InjectedStep;
    std::vector<InputEvent> events;
    for (const InjectedStep& step : linux_desktop::steps_of(input)) {
        const std::size_t before = events.size();
        switch (step.kind) {
        case InjectedStep::Kind::key:
            events.push_back({EV_KEY, step.key_code, step.press ? 1 : 0});
            break;
        case InjectedStep::Kind::button:
            if (const auto code = button_code_of(step.button)) {
                events.push_back({EV_KEY, *code, step.press ? 1 : 0});
            }
            break;
        case InjectedStep::Kind::notch: {
            // One notch, as a high-resolution wheel reports it.
            const int32_t direction = step.forward ? 1 : -1;
            events.push_back({EV_REL, REL_WHEEL, direction});
            events.push_back({EV_REL, REL_WHEEL_HI_RES, direction * kHighResolutionNotch});
            break;
        }
        }
        if (events.size() != before) {
            events.push_back({EV_SYN, SYN_REPORT, 0});
        }
    }
    return events;
}

} // namespace quillet::platform::evdev
