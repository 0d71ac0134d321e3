#include "platform/win32/hook_translation.h"

namespace quillet::platform::win32 {
namespace {

// Window messages.
constexpr uint32_t kWmKeyDown = 0x100;
constexpr uint32_t kWmKeyUp = 0x101;
constexpr uint32_t kWmSysKeyDown = 0x104;
constexpr uint32_t kWmSysKeyUp = 0x105;
constexpr uint32_t kWmMouseMove = 0x200;
constexpr uint32_t kWmLButtonDown = 0x201;
constexpr uint32_t kWmLButtonUp = 0x202;
constexpr uint32_t kWmRButtonDown = 0x204;
constexpr uint32_t kWmRButtonUp = 0x205;
constexpr uint32_t kWmMButtonDown = 0x207;
constexpr uint32_t kWmMButtonUp = 0x208;
constexpr uint32_t kWmMouseWheel = 0x20A;
constexpr uint32_t kWmXButtonDown = 0x20B;
constexpr uint32_t kWmXButtonUp = 0x20C;
constexpr uint32_t kWmMouseHWheel = 0x20E;

// Hook record flags: LLKHF_EXTENDED, LLKHF_LOWER_IL_INJECTED, LLKHF_INJECTED; LLMHF_INJECTED,
// LLMHF_LOWER_IL_INJECTED.
constexpr uint32_t kKeyExtended = 0x01;
constexpr uint32_t kKeyLowerIlInjected = 0x02;
constexpr uint32_t kKeyInjected = 0x10;
constexpr uint32_t kMouseInjected = 0x01;
constexpr uint32_t kMouseLowerIlInjected = 0x02;

// XBUTTON1 and XBUTTON2, in the high word of an X button's mouse data.
constexpr uint32_t kXButton1 = 1;
constexpr uint32_t kXButton2 = 2;

// KEYEVENTF_* and MOUSEEVENTF_*.
constexpr uint32_t kKeyEventExtendedKey = 0x1;
constexpr uint32_t kKeyEventKeyUp = 0x2;
constexpr uint32_t kKeyEventScanCode = 0x8;
constexpr uint32_t kMouseEventLeftDown = 0x2;
constexpr uint32_t kMouseEventLeftUp = 0x4;
constexpr uint32_t kMouseEventRightDown = 0x8;
constexpr uint32_t kMouseEventRightUp = 0x10;
constexpr uint32_t kMouseEventMiddleDown = 0x20;
constexpr uint32_t kMouseEventMiddleUp = 0x40;
constexpr uint32_t kMouseEventXDown = 0x80;
constexpr uint32_t kMouseEventXUp = 0x100;
constexpr uint32_t kMouseEventWheel = 0x800;

std::optional<KeyAction> key_action_of(uint32_t message) {
    switch (message) {
    case kWmKeyDown:
        return KeyAction::press;
    case kWmKeyUp:
        return KeyAction::release;
    case kWmSysKeyDown:
        return KeyAction::system_press;
    case kWmSysKeyUp:
        return KeyAction::system_release;
    default:
        return std::nullopt;
    }
}

std::optional<MouseButton> x_button_of(uint32_t mouse_data) {
    switch (mouse_data >> 16) {
    case kXButton1:
        return MouseButton::x1;
    case kXButton2:
        return MouseButton::x2;
    default:
        return std::nullopt;
    }
}

uint32_t button_flag(MouseButton button, bool release) {
    switch (button) {
    case MouseButton::left:
        return release ? kMouseEventLeftUp : kMouseEventLeftDown;
    case MouseButton::right:
        return release ? kMouseEventRightUp : kMouseEventRightDown;
    case MouseButton::middle:
        return release ? kMouseEventMiddleUp : kMouseEventMiddleDown;
    case MouseButton::x1:
    case MouseButton::x2:
        return release ? kMouseEventXUp : kMouseEventXDown;
    case MouseButton::none:
        break;
    }
    return 0;
}

} // namespace

std::optional<KeyEvent> key_event_of_hook(int hook_code, uint32_t message, uint32_t vk, uint32_t scan, uint32_t flags,
                                          uint32_t time) {
    const std::optional<KeyAction> action = key_action_of(message);
    if (!action) {
        return std::nullopt;
    }
    KeyEvent event;
    event.action = *action;
    event.vk = vk;
    event.scan = scan;
    event.extended = (flags & kKeyExtended) != 0;
    event.injected = (flags & (kKeyInjected | kKeyLowerIlInjected)) != 0;
    event.look_only = hook_code != 0;
    event.time = time;
    return event;
}

std::optional<MouseEvent> mouse_event_of_hook(int hook_code, uint32_t message, uint32_t mouse_data, uint32_t flags,
                                              uint32_t time) {
    MouseEvent event;
    switch (message) {
    case kWmMouseMove:
        event.action = MouseAction::move;
        break;
    case kWmLButtonDown:
    case kWmLButtonUp:
        event.action = message == kWmLButtonDown ? MouseAction::press : MouseAction::release;
        event.button = MouseButton::left;
        break;
    case kWmRButtonDown:
    case kWmRButtonUp:
        event.action = message == kWmRButtonDown ? MouseAction::press : MouseAction::release;
        event.button = MouseButton::right;
        break;
    case kWmMButtonDown:
    case kWmMButtonUp:
        event.action = message == kWmMButtonDown ? MouseAction::press : MouseAction::release;
        event.button = MouseButton::middle;
        break;
    case kWmXButtonDown:
    case kWmXButtonUp: {
        const std::optional<MouseButton> button = x_button_of(mouse_data);
        if (!button) {
            return std::nullopt;
        }
        event.action = message == kWmXButtonDown ? MouseAction::press : MouseAction::release;
        event.button = *button;
        break;
    }
    case kWmMouseWheel:
    case kWmMouseHWheel:
        event.action = message == kWmMouseWheel ? MouseAction::wheel : MouseAction::horizontal_wheel;
        event.wheel_delta = static_cast<int16_t>(mouse_data >> 16);
        break;
    default:
        return std::nullopt;
    }
    event.injected = (flags & (kMouseInjected | kMouseLowerIlInjected)) != 0;
    event.look_only = hook_code != 0;
    event.time = time;
    return event;
}

SendInputRecord send_input_of(const InjectedInput& input) {
    SendInputRecord record;
    record.time = input.time;
    switch (input.kind) {
    case InjectedInput::Kind::key:
        if (input.by_scan_code) {
            record.scan = static_cast<uint16_t>(input.scan);
            record.flags |= kKeyEventScanCode;
        } else {
            record.vk = static_cast<uint16_t>(input.vk);
        }
        if (input.release) {
            record.flags |= kKeyEventKeyUp;
        }
        if (input.extended) {
            record.flags |= kKeyEventExtendedKey;
        }
        break;
    case InjectedInput::Kind::button:
        record.keyboard = false;
        record.flags = button_flag(input.button, input.release);
        if (input.button == MouseButton::x1 || input.button == MouseButton::x2) {
            record.mouse_data = static_cast<int32_t>(input.button == MouseButton::x1 ? kXButton1 : kXButton2);
        }
        break;
    case InjectedInput::Kind::wheel:
        record.keyboard = false;
        record.flags = kMouseEventWheel;
        record.mouse_data = input.wheel_delta;
        break;
    }
    return record;
}

} // namespace quillet::platform::win32
