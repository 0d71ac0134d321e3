#include "platform/x11/key_table.h"

#include <array>

namespace quillet::platform::x11 {
namespace {

// Virtual keys of the plain (not extended) set-1 scan codes 0x00-0x58 on a US layout; 0 where none.
constexpr std::array<uint8_t, 0x59> kPlainVirtualKeys = {
    0x00, 0x1B, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x30, 0xBD, 0xBB, 0x08, 0x09, // 00-0F
    0x51, 0x57, 0x45, 0x52, 0x54, 0x59, 0x55, 0x49, 0x4F, 0x50, 0xDB, 0xDD, 0x0D, 0xA2, 0x41, 0x53, // 10-1F
    0x44, 0x46, 0x47, 0x48, 0x4A, 0x4B, 0x4C, 0xBA, 0xDE, 0xC0, 0xA0, 0xDC, 0x5A, 0x58, 0x43, 0x56, // 20-2F
    0x42, 0x4E, 0x4D, 0xBC, 0xBE, 0xBF, 0xA1, 0x6A, 0xA4, 0x20, 0x14, 0x70, 0x71, 0x72, 0x73, 0x74, // 30-3F
    0x75, 0x76, 0x77, 0x78, 0x79, 0x90, 0x91, 0x67, 0x68, 0x69, 0x6D, 0x64, 0x65, 0x66, 0x6B, 0x61, // 40-4F
    0x62, 0x63, 0x60, 0x6E, 0x00, 0x00, 0xE2, 0x7A, 0x7B,                                           // 50-58
};

// The extended keys: their X keycodes have no arithmetic relation to their scan codes.
struct ExtendedKey {
    unsigned keycode;
    uint32_t scan;
    uint32_t vk;
};
constexpr ExtendedKey kExtendedKeys[] = {
    {104, 0x1C, 0x0D}, // keypad Enter
    {105, 0x1D, 0xA3}, // right Ctrl
    {106, 0x35, 0x6F}, // keypad /
    {107, 0x37, 0x2C}, // Print Screen
    {108, 0x38, 0xA5}, // right Alt
    {110, 0x47, 0x24}, // Home
    {111, 0x48, 0x26}, // Up
    {112, 0x49, 0x21}, // Page Up
    {113, 0x4B, 0x25}, // Left
    {114, 0x4D, 0x27}, // Right
    {115, 0x4F, 0x23}, // End
    {116, 0x50, 0x28}, // Down
    {117, 0x51, 0x22}, // Page Down
    {118, 0x52, 0x2D}, // Insert
    {119, 0x53, 0x2E}, // Delete
    {133, 0x5B, 0x5B}, // left Windows
    {134, 0x5C, 0x5C}, // right Windows
    {135, 0x5D, 0x5D}, // Menu
};

constexpr unsigned kLastPlainKeycode = kFirstKeycode + kPlainVirtualKeys.size() - 1;

// The side-less modifier keys name their left key.
std::optional<uint32_t> left_key_of_generic(uint32_t vk) {
    switch (vk) {
    case 0x10: // Shift
        return 0xA0;
    case 0x11: // Ctrl
        return 0xA2;
    case 0x12: // Alt
        return 0xA4;
    default:
        return std::nullopt;
    }
}

} // namespace

KeyIdentity key_of_keycode(unsigned keycode) {
    for (const ExtendedKey& key : kExtendedKeys) {
        if (key.keycode == keycode) {
            return {key.scan, true, key.vk};
        }
    }
    if (keycode < kFirstKeycode) {
        return {};
    }
    const uint32_t scan = (keycode - kFirstKeycode) & 0xFFu;
    const uint32_t vk = keycode <= kLastPlainKeycode ? kPlainVirtualKeys[keycode - kFirstKeycode] : 0;
    return {scan, false, vk};
}

std::optional<unsigned> keycode_of_scan(uint32_t scan, bool extended) {
    if (extended) {
        for (const ExtendedKey& key : kExtendedKeys) {
            if (key.scan == scan) {
                return key.keycode;
            }
        }
        return std::nullopt;
    }
    if (scan == 0 || scan >= kPlainVirtualKeys.size()) {
        return std::nullopt;
    }
    return kFirstKeycode + scan;
}

std::optional<unsigned> keycode_of_vk(uint32_t vk) {
    if (const auto left = left_key_of_generic(vk)) {
        vk = *left;
    }
    if (vk == 0) {
        return std::nullopt;
    }
    for (const ExtendedKey& key : kExtendedKeys) {
        if (key.vk == vk && key.scan != 0x1C) { // VK_RETURN is the main Enter
            return key.keycode;
        }
    }
    for (unsigned scan = 1; scan < kPlainVirtualKeys.size(); ++scan) {
        if (kPlainVirtualKeys[scan] == vk) {
            return kFirstKeycode + scan;
        }
    }
    return std::nullopt;
}

uint32_t scan_of_vk(uint32_t vk) {
    const auto keycode = keycode_of_vk(vk);
    return keycode ? key_of_keycode(*keycode).scan : 0;
}

std::vector<uint32_t> sided_vks_of(uint32_t vk) {
    switch (vk) {
    case 0x10:
        return {0xA0, 0xA1};
    case 0x11:
        return {0xA2, 0xA3};
    case 0x12:
        return {0xA4, 0xA5};
    default:
        return {vk};
    }
}

} // namespace quillet::platform::x11
