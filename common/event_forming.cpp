/*
 * Packs one key or mouse event into a single 32-bit code. Nothing is kept here between calls: held
 * modifiers live in the caller's variable, so key events must come in the order they happened,
 * each with that same variable.
 */
#include "event_forming.h"

#include "macro_codes.h"

namespace quillet {
namespace {

constexpr uint32_t kWheelBase = 0x20A;
constexpr uint32_t kHorizontalWheelBase = 0x20E;

uint32_t button_code(MouseButton button) {
    switch (button) {
    case MouseButton::left:
        return kLeftButton;
    case MouseButton::right:
        return kRightButton;
    case MouseButton::middle:
        return kMiddleButton;
    case MouseButton::x1:
        return kXButton1;
    case MouseButton::x2:
        return kXButton2;
    case MouseButton::none:
        break;
    }
    return 0;
}

} // namespace

bool is_key_release(const KeyEvent& event) {
    return event.action == KeyAction::release || event.action == KeyAction::system_release;
}

std::optional<uint32_t> form_key_code(const KeyEvent& event, uint32_t& modifier_bits, ScanLookup lookup,
                                      void* lookup_context) {
    const bool release = is_key_release(event);
    // Must come before the code is formed, so that a later key carries the modifiers down at that
    // moment; its release may thus carry other modifiers than its press.
    if (const uint32_t bit = modifier_bit_of(event.vk)) {
        modifier_bits = release ? (modifier_bits & ~bit) : (modifier_bits | bit);
        return std::nullopt;
    }
    uint32_t scan = event.scan & 0xFFu;
    // With no lookup given, the scan part stays 0.
    if (scan == 0 && lookup != nullptr) {
        scan = lookup(event.vk, lookup_context) & 0xFFu;
    }
    uint32_t code = scan | (modifier_bits & kModifierMask);
    if (event.action == KeyAction::release) {
        code |= kKeyUpBit;
    } else if (event.action == KeyAction::system_release) {
        code |= kSysKeyUpBit;
    }
    if (event.extended) {
        code |= kExtendedBit;
    }
    return code;
}

uint32_t form_mouse_code(const MouseEvent& event) {
    // The cast keeps a backward turn's two's complement byte: -120 gives 0x88.
    const uint32_t delta_byte = static_cast<uint32_t>(event.wheel_delta) & 0xFFu;
    switch (event.action) {
    case MouseAction::press:
        return button_code(event.button);
    case MouseAction::release:
        return button_code(event.button) | kKeyUpBit;
    case MouseAction::wheel:
        // Added, not ORed, as the bits overlap: 0x20A + 0x78 is 0x282, while OR would give 0x27A.
        return kWheelBase + delta_byte;
    case MouseAction::horizontal_wheel:
        return kHorizontalWheelBase + delta_byte;
    case MouseAction::move:
        break;
    }
    return 0;
}

} // namespace quillet
