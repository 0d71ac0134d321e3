/*
 * Checks how raw key and mouse records turn into 32-bit codes. In the key cases the caller owns a
 * modifier word that form_key_code updates: a modifier key changes that word and yields no code,
 * while another key yields its scan code combined with the bits held at that moment. The scripted
 * session therefore depends on the order of its rows, whereas the modifier-key and mouse cases
 * start afresh each time.
 */
#include "common/event_forming.h"
#include "common/macro_codes.h"
#include "tests/input_events.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace quillet {
namespace {

using test::extended;
using test::key_down;
using test::key_up;
using test::sys_key_down;
using test::sys_key_up;

// The context pointer carries the table, and a key missing from it gives 0 as its scan code.
uint32_t layout_lookup(uint32_t vk, void* context) {
    const auto& table = *static_cast<const std::map<uint32_t, uint32_t>*>(context);
    const auto it = table.find(vk);
    return it != table.end() ? it->second : 0;
}

TEST(FormKeyCode, KeyEventsInAScript) {
    // One keyboard session: each record in turn, with the modifier bits carried from line to line.
    struct Step {
        KeyEvent event;
        // Empty for a record that only changes the modifier word.
        std::optional<uint32_t> code;
        uint32_t modifiers_after;
    };
    // Codes are sums of separate bits. The A release with both modifiers held is 0x1000000
    // (release) + 0x80000 (Right Shift) + 0x10000 (Left Ctrl) + 0x1E = 0x109001E.
    const Step script[] = {
        {key_down(0x41, 0x1E), 0x1Eu, 0},                      // A
        {key_up(0x41, 0x1E), 0x100001Eu, 0},                   // A released
        {key_down(0x41, 0x00), 0x1Eu, 0},                      // no scan code: the layout's
        {key_down(0x41, 0x11E), 0x1Eu, 0},                     // only the low byte counts
        {key_down(0xA2, 0x1D), std::nullopt, kLeftCtrlBit},    // Left Ctrl
        {key_down(0x41, 0x1E), 0x1001Eu, kLeftCtrlBit},        // Ctrl+A
        {key_down(0xA1, 0x36), std::nullopt, 0x90000u},        // Right Shift as well
        {key_up(0x41, 0x1E), 0x109001Eu, 0x90000u},            // released with both held
        {key_up(0xA2, 0x1D), std::nullopt, kRightShiftBit},    // Left Ctrl up
        {key_up(0xA1, 0x36), std::nullopt, 0},                 // Right Shift up
        {extended(key_down(0x27, 0x4D)), 0x400004Du, 0},       // right arrow
        {key_down(0x66, 0x4D), 0x4Du, 0},                      // keypad 6
        {sys_key_down(0xA4, 0x38), std::nullopt, kLeftAltBit}, // Left Alt
        {sys_key_down(0x46, 0x21), 0x100021u, kLeftAltBit},    // Alt+F
        {sys_key_up(0x46, 0x21), 0x2100021u, kLeftAltBit},     // system release: bit 25
        {key_up(0xA4, 0x38), std::nullopt, 0},                 // Alt up
        {extended(key_down(0x5C, 0x5C)), std::nullopt, kRightWinBit},
        {extended(key_up(0x2E, 0x53)), 0x5800053u, kRightWinBit}, // Delete up, Right Win held
        {key_down(0x30, 0x0B), 0x80000Bu, kRightWinBit},          // the 0 key, formed like any key
        {key_up(0x30, 0x0B), 0x180000Bu, kRightWinBit},
    };
    const std::map<uint32_t, uint32_t> layout{{0x41, 0x1E}};
    // Declared outside the loop, so a row inherits what the rows before it left held; moving or
    // removing a row changes the codes expected after it.
    uint32_t modifiers = 0;
    int line = 0;
    for (const Step& s : script) {
        ++line;
        // The cast only satisfies the void* parameter; layout_lookup reads the map through a const
        // pointer.
        EXPECT_EQ(form_key_code(s.event, modifiers, layout_lookup, const_cast<std::map<uint32_t, uint32_t>*>(&layout)),
                  s.code)
            << "line " << line;
        EXPECT_EQ(modifiers, s.modifiers_after) << "line " << line;
    }
}

TEST(FormKeyCode, EveryModifierKeyHasItsOwnBit) {
    // The order is the bit order: 0xA1 at index 3 must set bit 19, which is 0x80000.
    const uint32_t keys[8] = {0xA2, 0xA3, 0xA0, 0xA1, 0xA4, 0xA5, 0x5B, 0x5C};
    for (unsigned i = 0; i < 8; ++i) {
        uint32_t modifiers = 0;
        // With scan code 0 and no lookup function, the modifier has to be recognised by its
        // virtual key alone.
        EXPECT_FALSE(form_key_code(key_down(keys[i], 0), modifiers, nullptr, nullptr).has_value());
        EXPECT_EQ(modifiers, 1u << (16 + i));
        EXPECT_FALSE(form_key_code(key_up(keys[i], 0), modifiers, nullptr, nullptr).has_value());
        EXPECT_EQ(modifiers, 0u);
    }
}

TEST(FormMouseCode, ButtonsAndWheel) {
    using test::button_down;
    using test::button_up;
    using test::wheel;
    constexpr MouseAction kSideways = MouseAction::horizontal_wheel;
    struct Case {
        MouseEvent event;
        uint32_t code;
    };
    // A button release adds 0x1000000 to the press code. The vertical wheel values equal 0x20A
    // plus the low byte of the delta: 120 is 0x78 and gives 0x282, -120 ends in 0x88 and gives
    // 0x292, and 240 is 0xF0 and gives 0x2FA.
    const Case cases[] = {
        {button_down(MouseButton::left), 0x201},
        {button_up(MouseButton::left), 0x1000201},
        {button_down(MouseButton::right), 0x204},
        {button_up(MouseButton::right), 0x1000204},
        {button_down(MouseButton::middle), 0x207},
        {button_up(MouseButton::middle), 0x1000207},
        {button_down(MouseButton::x1), 0x20C},
        {button_up(MouseButton::x1), 0x100020C},
        {button_down(MouseButton::x2), 0x20D},
        {button_up(MouseButton::x2), 0x100020D},
        {wheel(120), 0x282},
        {wheel(-120), 0x292},
        {wheel(120, 0, kSideways), 0x286},
        {wheel(-120, 0, kSideways), 0x296},
        {wheel(240), 0x2FA},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(form_mouse_code(c.event), c.code) << std::hex << c.code;
        EXPECT_TRUE(is_mouse_code(form_mouse_code(c.event)));
    }
}

} // namespace
} // namespace quillet
