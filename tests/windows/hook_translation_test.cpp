// What the Windows hooks' records mean as input events and what an injected input is as a SendInput record, in
// Windows' own numbers, checked on every platform.

#include "platform/win32/hook_translation.h"
#include "tests/platform/injected_inputs.h"

#include <gtest/gtest.h>

namespace quillet::platform::win32 {
namespace {

using test::button_input;
using test::kExtended;
using test::key_by_scan;
using test::key_by_vk;
using test::kUp;
using test::wheel_input;

constexpr uint32_t kWmKeyDown = 0x100, kWmKeyUp = 0x101, kWmSysKeyDown = 0x104, kWmSysKeyUp = 0x105;
constexpr uint32_t kLlkhfExtended = 0x01, kLlkhfLowerIlInjected = 0x02, kLlkhfInjected = 0x10;

TEST(Win32HookRecords, KeyRecordsBecomeKeyEvents) {
    const struct {
        const char* name;
        int hook_code;
        uint32_t message;
        uint32_t flags;
        KeyAction action;
        bool extended;
        bool injected;
        bool look_only;
    } cases[] = {
        {"press", 0, kWmKeyDown, 0, KeyAction::press, false, false, false},
        {"release", 0, kWmKeyUp, 0, KeyAction::release, false, false, false},
        {"system press", 0, kWmSysKeyDown, 0, KeyAction::system_press, false, false, false},
        {"system release", 0, kWmSysKeyUp, 0, KeyAction::system_release, false, false, false},
        {"extended", 0, kWmKeyDown, kLlkhfExtended, KeyAction::press, true, false, false},
        {"injected", 0, kWmKeyDown, kLlkhfInjected, KeyAction::press, false, true, false},
        {"injected from a lower level", 0, kWmKeyUp, kLlkhfLowerIlInjected, KeyAction::release, false, true, false},
        {"not an action hook code", 3, kWmKeyDown, 0, KeyAction::press, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<KeyEvent> event = key_event_of_hook(c.hook_code, c.message, 0x41, 0x11E, c.flags, 77);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->action, c.action);
        EXPECT_EQ(event->vk, 0x41u);
        EXPECT_EQ(event->scan, 0x11Eu) << "the forming keeps only the low byte";
        EXPECT_EQ(event->extended, c.extended);
        EXPECT_EQ(event->injected, c.injected);
        EXPECT_EQ(event->look_only, c.look_only);
        EXPECT_EQ(event->time, 77u);
    }
    EXPECT_FALSE(key_event_of_hook(0, 0x102, 0x41, 0x1E, 0, 0)) << "WM_CHAR is no key event";
}

TEST(Win32HookRecords, MouseRecordsBecomeMouseEvents) {
    constexpr uint32_t kLlmhfInjected = 0x01, kLlmhfLowerIlInjected = 0x02;
    const struct {
        const char* name;
        int hook_code;
        uint32_t message;
        uint32_t mouse_data;
        uint32_t flags;
        std::optional<MouseAction> action;
        MouseButton button;
        int32_t wheel_delta;
        bool injected;
    } cases[] = {
        {"movement", 0, 0x200, 0, 0, MouseAction::move, MouseButton::none, 0, false},
        {"left down", 0, 0x201, 0, 0, MouseAction::press, MouseButton::left, 0, false},
        {"left up", 0, 0x202, 0, 0, MouseAction::release, MouseButton::left, 0, false},
        {"right down", 0, 0x204, 0, 0, MouseAction::press, MouseButton::right, 0, false},
        {"right up", 0, 0x205, 0, 0, MouseAction::release, MouseButton::right, 0, false},
        {"middle down", 0, 0x207, 0, 0, MouseAction::press, MouseButton::middle, 0, false},
        {"middle up", 0, 0x208, 0, 0, MouseAction::release, MouseButton::middle, 0, false},
        {"X1 down", 0, 0x20B, 0x10000, 0, MouseAction::press, MouseButton::x1, 0, false},
        {"X2 up", 0, 0x20C, 0x20000, 0, MouseAction::release, MouseButton::x2, 0, false},
        {"an X button Windows does not name", 0, 0x20B, 0x30000, 0, std::nullopt, MouseButton::none, 0, false},
        {"wheel forward", 0, 0x20A, 0x00780000, 0, MouseAction::wheel, MouseButton::none, 120, false},
        {"wheel back", 0, 0x20A, 0xFF880000, 0, MouseAction::wheel, MouseButton::none, -120, false},
        {"sideways", 0, 0x20E, 0xFF880000, 0, MouseAction::horizontal_wheel, MouseButton::none, -120, false},
        {"injected", 0, 0x201, 0, kLlmhfInjected, MouseAction::press, MouseButton::left, 0, true},
        {"injected from a lower level", 0, 0x201, 0, kLlmhfLowerIlInjected, MouseAction::press, MouseButton::left, 0,
         true},
        {"a double click is no hook message", 0, 0x203, 0, 0, std::nullopt, MouseButton::none, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<MouseEvent> event = mouse_event_of_hook(c.hook_code, c.message, c.mouse_data, c.flags, 9);
        ASSERT_EQ(event.has_value(), c.action.has_value());
        if (event) {
            EXPECT_EQ(event->action, *c.action);
            EXPECT_EQ(event->button, c.button);
            EXPECT_EQ(event->wheel_delta, c.wheel_delta);
            EXPECT_EQ(event->injected, c.injected);
            EXPECT_FALSE(event->look_only);
            EXPECT_EQ(event->time, 9u);
        }
    }
    EXPECT_TRUE(mouse_event_of_hook(1, 0x201, 0, 0, 0)->look_only) << "not an action hook code";
}

TEST(Win32SendInput, InjectedInputsBecomeTheirRecords) {
    constexpr uint32_t kExtendedKey = 0x1, kKeyUp = 0x2, kScanCode = 0x8;
    const struct {
        const char* name;
        InjectedInput input;
        SendInputRecord record;
    } cases[] = {
        {"a macro's key by scan code", key_by_scan(0x2E), {true, 0, 0x2E, kScanCode, 0, 0}},
        {"its release", key_by_scan(0x2E, kUp), {true, 0, 0x2E, kScanCode | kKeyUp, 0, 0}},
        {"an extended key",
         key_by_scan(0x4D, kExtended | kUp),
         {true, 0, 0x4D, kScanCode | kExtendedKey | kKeyUp, 0, 0}},
        {"a modifier by virtual key", key_by_vk(0xA2), {true, 0xA2, 0, 0, 0, 0}},
        {"its release", key_by_vk(0xA2, kUp), {true, 0xA2, 0, kKeyUp, 0, 0}},
        {"left down", button_input(MouseButton::left), {false, 0, 0, 0x2, 0, 0}},
        {"left up", button_input(MouseButton::left, kUp), {false, 0, 0, 0x4, 0, 0}},
        {"right down", button_input(MouseButton::right), {false, 0, 0, 0x8, 0, 0}},
        {"right up", button_input(MouseButton::right, kUp), {false, 0, 0, 0x10, 0, 0}},
        {"middle down", button_input(MouseButton::middle), {false, 0, 0, 0x20, 0, 0}},
        {"middle up", button_input(MouseButton::middle, kUp), {false, 0, 0, 0x40, 0, 0}},
        {"X1 down", button_input(MouseButton::x1), {false, 0, 0, 0x80, 1, 0}},
        {"X2 up", button_input(MouseButton::x2, kUp), {false, 0, 0, 0x100, 2, 0}},
        {"wheel forward", wheel_input(120), {false, 0, 0, 0x800, 120, 0}},
        {"wheel back", wheel_input(-120), {false, 0, 0, 0x800, -120, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(send_input_of(c.input), c.record);
    }
    InjectedInput stamped = key_by_scan(0x1E);
    stamped.time = 5100;
    EXPECT_EQ(send_input_of(stamped).time, 5100u) << "the macro's own time stamp";
}

} // namespace
} // namespace quillet::platform::win32
