#pragma once
// The Macro event code: one 32-bit value per input event, formed alike by the engine and the recorder,
// stored in macro data tables and injected by playback.

#include <cstdint>

namespace quillet {

constexpr uint32_t kModifierMask = 0x00FF0000u;
constexpr uint32_t kKeyUpBit = 0x01000000u;    // WM_KEYUP release, or a mouse button release
constexpr uint32_t kSysKeyUpBit = 0x02000000u; // WM_SYSKEYUP release
constexpr uint32_t kReleaseMask = kKeyUpBit | kSysKeyUpBit;
constexpr uint32_t kExtendedBit = 0x04000000u;
constexpr uint32_t kMatchMask = 0x0CFFFFFFu; // bits 0-23 and 26-27
constexpr uint32_t kDelayBit = 0x80000000u;  // recorder's delay code

// Modifier bits in bit order 16..23.
constexpr uint32_t kLeftCtrlBit = 0x10000u;
constexpr uint32_t kRightCtrlBit = 0x20000u;
constexpr uint32_t kLeftShiftBit = 0x40000u;
constexpr uint32_t kRightShiftBit = 0x80000u;
constexpr uint32_t kLeftAltBit = 0x100000u;
constexpr uint32_t kRightAltBit = 0x200000u;
constexpr uint32_t kLeftWinBit = 0x400000u;
constexpr uint32_t kRightWinBit = 0x800000u;

// Virtual keys of the modifiers, indexed by bit number minus 16.
constexpr uint32_t kModifierVirtualKeys[8] = {0xA2, 0xA3, 0xA0, 0xA1, 0xA4, 0xA5, 0x5B, 0x5C};

// Button codes (press form) of the mouse.
constexpr uint32_t kLeftButton = 0x201;
constexpr uint32_t kRightButton = 0x204;
constexpr uint32_t kMiddleButton = 0x207;
constexpr uint32_t kXButton1 = 0x20C;
constexpr uint32_t kXButton2 = 0x20D;
constexpr uint32_t kWheelForward = 0x282;
constexpr uint32_t kWheelBackward = 0x292;
constexpr uint32_t kHWheelRight = 0x286;
constexpr uint32_t kHWheelLeft = 0x296;

constexpr bool is_mouse_code(uint32_t code) { return (code & 0xFE00u) != 0; }
// A wheel notch has no release: it cannot be held, and each notch acts at once.
constexpr bool is_wheel_code(uint32_t code) {
    const uint32_t low = code & 0xFFFFu;
    return low == kWheelForward || low == kWheelBackward || low == kHWheelRight || low == kHWheelLeft;
}
constexpr bool is_press(uint32_t code) { return (code & kReleaseMask) == 0; }
constexpr bool is_release(uint32_t code) { return !is_press(code); }
constexpr bool codes_match(uint32_t event_code, uint32_t binding_code) {
    return ((event_code ^ binding_code) & kMatchMask) == 0;
}
// The modifier bit of a virtual key, or 0 when the key is not one of the eight modifiers.
constexpr uint32_t modifier_bit_of(uint32_t vk) {
    for (uint32_t i = 0; i < 8; ++i) {
        if (kModifierVirtualKeys[i] == vk) {
            return 1u << (16 + i);
        }
    }
    return 0;
}

} // namespace quillet
