#include "platform/linux/input/key_table.h"

#include <array>

namespace quillet::platform::linux_desktop {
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

// The extended keys: their kernel codes have no arithmetic relation to their scan codes. (A plain key's kernel code
// is its scan code.)
struct ExtendedKey {
    uint16_t key_code;
    uint32_t scan;
    uint32_t vk;
};
constexpr ExtendedKey kExtendedKeys[] = {
    {96, 0x1C, 0x0D},  // keypad Enter
    {97, 0x1D, 0xA3},  // right Ctrl
    {98, 0x35, 0x6F},  // keypad /
    {99, 0x37, 0x2C},  // Print Screen
    {100, 0x38, 0xA5}, // right Alt
    {102, 0x47, 0x24}, // Home
    {103, 0x48, 0x26}, // Up
    {104, 0x49, 0x21}, // Page Up
    {105, 0x4B, 0x25}, // Left
    {106, 0x4D, 0x27}, // Right
    {107, 0x4F, 0x23}, // End
    {108, 0x50, 0x28}, // Down
    {109, 0x51, 0x22}, // Page Down
    {110, 0x52, 0x2D}, // Insert
    {111, 0x53, 0x2E}, // Delete
    {125, 0x5B, 0x5B}, // left Windows
    {126, 0x5C, 0x5C}, // right Windows
    {127, 0x5D, 0x5D}, // Menu
};

// The keys a side-less modifier stands for, its left one first.
std::vector<uint32_t> sided_vks_of(uint32_t vk) {
    switch (vk) {
    case 0x10: // Shift
        return {0xA0, 0xA1};
    case 0x11: // Ctrl
        return {0xA2, 0xA3};
    case 0x12: // Alt
        return {0xA4, 0xA5};
    default:
        return {vk};
    }
}

} // namespace

KeyIdentity key_of(uint16_t key_code) {
    for (const ExtendedKey& key : kExtendedKeys) {
        if (key.key_code == key_code) {
            return {key.scan, true, key.vk};
        }
    }
    const uint32_t vk = key_code < kPlainVirtualKeys.size() ? kPlainVirtualKeys[key_code] : 0;
    return {key_code & 0xFFu, false, vk};
}

std::optional<uint16_t> key_code_of_scan(uint32_t scan, bool extended) {
    if (extended) {
        for (const ExtendedKey& key : kExtendedKeys) {
            if (key.scan == scan) {
                return key.key_code;
            }
        }
        return std::nullopt;
    }
    if (scan == 0 || scan >= kPlainVirtualKeys.size()) {
        return std::nullopt;
    }
    return static_cast<uint16_t>(scan);
}

std::optional<uint16_t> key_code_of_vk(uint32_t vk) {
    vk = sided_vks_of(vk).front();
    if (vk == 0) {
        return std::nullopt;
    }
    for (const ExtendedKey& key : kExtendedKeys) {
        if (key.vk == vk && key.scan != 0x1C) { // VK_RETURN is the main Enter
            return key.key_code;
        }
    }
    for (uint16_t scan = 1; scan < kPlainVirtualKeys.size(); ++scan) {
        if (kPlainVirtualKeys[scan] == vk) {
            return scan;
        }
    }
    return std::nullopt;
}

std::vector<uint16_t> key_codes_held_for(uint32_t vk) {
    std::vector<uint16_t> codes;
    for (const uint32_t sided : sided_vks_of(vk)) {
        if (const auto code = key_code_of_vk(sided)) {
            codes.push_back(*code);
        }
    }
    return codes;
}

uint32_t scan_of_vk(uint32_t vk) {
    const auto code = key_code_of_vk(vk);
    return code ? key_of(*code).scan : 0;
}

} // namespace quillet::platform::linux_desktop
