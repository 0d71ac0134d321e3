#pragma once
// Plain input event records, as the low-level hooks of the target desktop report them. Every backend turns
// its native events into these, so code forming and matching never see a platform type.

#include <cstdint>

namespace quillet {

// Window message numbers carried by the records.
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

// Keyboard record flags.
constexpr uint32_t kKeyExtended = 0x01;
constexpr uint32_t kKeyLowerIlInjected = 0x02;
constexpr uint32_t kKeyInjected = 0x10;
// Mouse record flags.
constexpr uint32_t kMouseInjected = 0x01;
constexpr uint32_t kMouseLowerIlInjected = 0x02;

struct KeyboardRecord {
    int hook_code = 0; // 0 (HC_ACTION) for a real event
    uint32_t message = kWmKeyDown;
    uint32_t vk = 0;
    uint32_t scan = 0;
    uint32_t flags = 0;
    uint32_t time = 0; // milliseconds, as the system stamps the event
};

struct MouseRecord {
    int hook_code = 0;
    uint32_t message = kWmMouseMove;
    uint32_t mouse_data = 0; // the high word holds the X button number or the wheel delta
    uint32_t flags = 0;
    uint32_t time = 0;
};

constexpr bool is_injected(const KeyboardRecord& r) { return (r.flags & (kKeyInjected | kKeyLowerIlInjected)) != 0; }
constexpr bool is_injected(const MouseRecord& r) { return (r.flags & (kMouseInjected | kMouseLowerIlInjected)) != 0; }

} // namespace quillet
