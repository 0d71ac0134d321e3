#include "common/event_forming.h"
#include "common/macro_codes.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace quillet {
namespace {

uint32_t layout_lookup(uint32_t vk, void* context) {
    const auto& table = *static_cast<const std::map<uint32_t, uint32_t>*>(context);
    const auto it = table.find(vk);
    return it != table.end() ? it->second : 0;
}

TEST(FormKeyCode, KeyEventsInAScript) {
    // One keyboard session: each record in turn, with the modifier bits carried from line to line.
    struct Step {
        KeyboardRecord record;
        std::optional<uint32_t> code;
        uint32_t modifiers_after;
    };
    const Step script[] = {
        {{0, kWmKeyDown, 0x41, 0x1E, 0, 0}, 0x1Eu, 0},                     // A
        {{0, kWmKeyUp, 0x41, 0x1E, 0, 0}, 0x100001Eu, 0},                  // A released
        {{0, kWmKeyDown, 0x41, 0x00, 0, 0}, 0x1Eu, 0},                     // no scan code: the layout's
        {{0, kWmKeyDown, 0x41, 0x11E, 0, 0}, 0x1Eu, 0},                    // only the low byte counts
        {{0, kWmKeyDown, 0xA2, 0x1D, 0, 0}, std::nullopt, kLeftCtrlBit},   // Left Ctrl
        {{0, kWmKeyDown, 0x41, 0x1E, 0, 0}, 0x1001Eu, kLeftCtrlBit},       // Ctrl+A
        {{0, kWmKeyDown, 0xA1, 0x36, 0, 0}, std::nullopt, 0x90000u},       // Right Shift as well
        {{0, kWmKeyUp, 0x41, 0x1E, 0, 0}, 0x109001Eu, 0x90000u},           // released with both held
        {{0, kWmKeyUp, 0xA2, 0x1D, 0, 0}, std::nullopt, kRightShiftBit},   // Left Ctrl up
        {{0, kWmKeyUp, 0xA1, 0x36, 0, 0}, std::nullopt, 0},                // Right Shift up
        {{0, kWmKeyDown, 0x27, 0x4D, kKeyExtended, 0}, 0x400004Du, 0},     // right arrow
        {{0, kWmKeyDown, 0x66, 0x4D, 0, 0}, 0x4Du, 0},                     // keypad 6
        {{0, kWmSysKeyDown, 0xA4, 0x38, 0, 0}, std::nullopt, kLeftAltBit}, // Left Alt
        {{0, kWmSysKeyDown, 0x46, 0x21, 0, 0}, 0x100021u, kLeftAltBit},    // Alt+F
        {{0, kWmSysKeyUp, 0x46, 0x21, 0, 0}, 0x2100021u, kLeftAltBit},     // system release: bit 25
        {{0, kWmKeyUp, 0xA4, 0x38, 0, 0}, std::nullopt, 0},                // Alt up
        {{0, kWmKeyDown, 0x5C, 0x5C, kKeyExtended, 0}, std::nullopt, kRightWinBit},
        {{0, kWmKeyUp, 0x2E, 0x53, kKeyExtended, 0}, 0x5800053u, kRightWinBit}, // Delete up, Right Win held
        {{0, kWmKeyDown, 0x30, 0x0B, 0, 0}, 0x80000Bu, kRightWinBit},           // the 0 key, formed like any key
        {{0, kWmKeyUp, 0x30, 0x0B, 0, 0}, 0x180000Bu, kRightWinBit},
    };
    const std::map<uint32_t, uint32_t> layout{{0x41, 0x1E}};
    uint32_t modifiers = 0;
    int line = 0;
    for (const Step& s : script) {
        ++line;
        EXPECT_EQ(form_key_code(s.record, modifiers, layout_lookup, const_cast<std::map<uint32_t, uint32_t>*>(&layout)),
                  s.code)
            << "line " << line;
        EXPECT_EQ(modifiers, s.modifiers_after) << "line " << line;
    }
}

TEST(FormKeyCode, EveryModifierKeyHasItsOwnBit) {
    const uint32_t keys[8] = {0xA2, 0xA3, 0xA0, 0xA1, 0xA4, 0xA5, 0x5B, 0x5C};
    for (unsigned i = 0; i < 8; ++i) {
        uint32_t modifiers = 0;
        EXPECT_FALSE(form_key_code({0, kWmKeyDown, keys[i], 0, 0, 0}, modifiers, nullptr, nullptr).has_value());
        EXPECT_EQ(modifiers, 1u << (16 + i));
        EXPECT_FALSE(form_key_code({0, kWmKeyUp, keys[i], 0, 0, 0}, modifiers, nullptr, nullptr).has_value());
        EXPECT_EQ(modifiers, 0u);
    }
}

TEST(FormMouseCode, ButtonsAndWheel) {
    struct Case {
        uint32_t message;
        uint32_t high_word;
        uint32_t code;
    };
    const Case cases[] = {
        {kWmLButtonDown, 0, 0x201},   {kWmLButtonUp, 0, 0x1000201},    {kWmRButtonDown, 0, 0x204},
        {kWmRButtonUp, 0, 0x1000204}, {kWmMButtonDown, 0, 0x207},      {kWmMButtonUp, 0, 0x1000207},
        {kWmXButtonDown, 1, 0x20C},   {kWmXButtonUp, 1, 0x100020C},    {kWmXButtonDown, 2, 0x20D},
        {kWmXButtonUp, 2, 0x100020D}, {kWmMouseWheel, 120, 0x282},     {kWmMouseWheel, 0xFF88, 0x292},
        {kWmMouseHWheel, 120, 0x286}, {kWmMouseHWheel, 0xFF88, 0x296}, {kWmMouseWheel, 240, 0x2FA},
    };
    for (const Case& c : cases) {
        const MouseRecord record{0, c.message, c.high_word << 16, 0, 0};
        EXPECT_EQ(form_mouse_code(record), c.code) << std::hex << c.message << " " << c.high_word;
        EXPECT_TRUE(is_mouse_code(form_mouse_code(record)));
    }
}

} // namespace
} // namespace quillet
