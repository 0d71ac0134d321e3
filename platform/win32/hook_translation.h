#pragma once
// What the low-level hooks' records mean as the program's input events, and what an injected input is as a
// SendInput record. Windows' message numbers and flags stay in this file; it needs no Windows headers, so it is
// tested on every platform.

#include "common/input_records.h"
#include "platform/output.h"

#include <cstdint>
#include <optional>

namespace quillet::platform::win32 {

// The fields of a KBDLLHOOKSTRUCT, with the hook's code and message. Nothing for a message no key event has.
std::optional<KeyEvent> key_event_of_hook(int hook_code, uint32_t message, uint32_t vk, uint32_t scan, uint32_t flags,
                                          uint32_t time);
// The fields of an MSLLHOOKSTRUCT, with the hook's code and message. Nothing for a message no mouse event has.
std::optional<MouseEvent> mouse_event_of_hook(int hook_code, uint32_t message, uint32_t mouse_data, uint32_t flags,
                                              uint32_t time);

// The fields of one INPUT record.
struct SendInputRecord {
    bool keyboard = true;
    uint16_t vk = 0;
    uint16_t scan = 0;
    uint32_t flags = 0; // KEYEVENTF_* for the keyboard, MOUSEEVENTF_* for the mouse
    int32_t mouse_data = 0;
    uint32_t time = 0;
    bool operator==(const SendInputRecord& other) const {
        return keyboard == other.keyboard && vk == other.vk && scan == other.scan && flags == other.flags &&
               mouse_data == other.mouse_data && time == other.time;
    }
};

SendInputRecord send_input_of(const InjectedInput& input);

} // namespace quillet::platform::win32
