#include "event_forming.h"

#include "macro_codes.h"

namespace quillet {

bool is_key_release(const KeyboardRecord& record) {
    return record.message == kWmKeyUp || record.message == kWmSysKeyUp;
}

std::optional<uint32_t> form_key_code(const KeyboardRecord& record, uint32_t& modifier_bits, ScanLookup lookup,
                                      void* lookup_context) {
    const bool release = is_key_release(record);
    if (const uint32_t bit = modifier_bit_of(record.vk)) {
        modifier_bits = release ? (modifier_bits & ~bit) : (modifier_bits | bit);
        return std::nullopt;
    }
    uint32_t scan = record.scan & 0xFFu;
    if (scan == 0 && lookup != nullptr) {
        scan = lookup(record.vk, lookup_context) & 0xFFu;
    }
    uint32_t code = scan | (modifier_bits & kModifierMask);
    if (record.message == kWmKeyUp) {
        code |= kKeyUpBit;
    } else if (record.message == kWmSysKeyUp) {
        code |= kSysKeyUpBit;
    }
    if (record.flags & kKeyExtended) {
        code |= kExtendedBit;
    }
    return code;
}

uint32_t form_mouse_code(const MouseRecord& record) {
    const uint32_t b = (record.mouse_data >> 16) & 0xFFu;
    switch (record.message) {
    case kWmLButtonUp:
    case kWmRButtonUp:
    case kWmMButtonUp:
    case kWmXButtonUp:
        return (record.message + b - 1) | kKeyUpBit;
    default:
        return record.message + b;
    }
}

} // namespace quillet
