#include "common/macro_codes.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(CodesMatch, AgreeInEverythingButTheReleaseBits) {
    struct Case {
        uint32_t event;
        uint32_t binding;
        bool match;
    };
    const Case cases[] = {
        {0x201, 0x201, true},        {0x1000201, 0x201, true}, // the release of a bound button
        {0x2100021, 0x100021, true},                           // a system-key release
        {0xF0000201, 0x201, true},                             // bits 28-31 are ignored
        {0x1E, 0x1001E, false},                                // A alone against Ctrl+A
        {0x4001E, 0x1001E, false},                             // Shift+A
        {0x2001E, 0x1001E, false},                             // Right Ctrl instead of Left Ctrl
        {0x5001E, 0x1001E, false},                             // Ctrl and Shift
        {0x400004D, 0x4D, false},                              // right arrow against keypad 6
        {0x8000201, 0x201, false},                             // bit 27 counts
        {0x204, 0x201, false},       {0x282, 0x292, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codes_match(c.event, c.binding), c.match) << std::hex << c.event << " " << c.binding;
    }
}

TEST(CodeKinds, MouseCodesPressesAndModifierKeys) {
    EXPECT_TRUE(is_mouse_code(0x201));
    EXPECT_TRUE(is_mouse_code(0x1000292));
    EXPECT_FALSE(is_mouse_code(0xFF));
    EXPECT_FALSE(is_mouse_code(0x4FF00FF)); // modifier and extended bits do not make a mouse code
    EXPECT_TRUE(is_press(0x4FF00FF));
    EXPECT_FALSE(is_press(0x1000201));
    EXPECT_FALSE(is_press(0x2000021));
    EXPECT_EQ(modifier_bit_of(0xA5), kRightAltBit);
    EXPECT_EQ(modifier_bit_of(0x5B), kLeftWinBit);
    EXPECT_EQ(modifier_bit_of(0x11), 0u); // the generic Ctrl key is not one of the eight
}

} // namespace
} // namespace quillet
