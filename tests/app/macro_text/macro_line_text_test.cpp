#include "app/macro_text/macro_line_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>

namespace {

using quillet::macro_text::key_name;
using quillet::macro_text::macro_line_text;

struct LineCase {
    int type;
    uint32_t code;
    const char* line;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << "type " << c.type << " code 0x" << std::hex << c.code; }

class MacroLineText : public testing::TestWithParam<LineCase> {};

TEST_P(MacroLineText, ReadsAsExpected) {
    const LineCase& c = GetParam();
    EXPECT_EQ(macro_line_text(c.type, c.code).toStdString(), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MacroLineText,
    testing::Values(LineCase{0, 120, "Delay, 120ms"}, LineCase{0, 0, "Delay, 0ms"},
                    LineCase{0, 65535, "Delay, 65535ms"}, LineCase{1, 0x4001E, "Press, A + LSHIFT"},
                    LineCase{1, 0x104001E, "Release, A + LSHIFT"}, LineCase{1, 0x2100021, "Release, F + LALT"},
                    LineCase{1, 0x201, "Press, LBMOUSE"}, LineCase{1, 0x1000201, "Release, LBMOUSE"},
                    LineCase{1, 0x204, "Press, RBMOUSE"}, LineCase{1, 0x207, "Press, WHEEL"},
                    LineCase{1, 0x20C, "Press, DOWNBMOUSE"}, LineCase{1, 0x100020D, "Release, UPBMOUSE"},
                    LineCase{1, 0x282, "Scroll, WHEELUP"}, LineCase{1, 0x292, "Scroll, WHEELDOWN"},
                    // A released wheel code is a release first.
                    LineCase{1, 0x1000282, "Release, WHEELUP"}, LineCase{1, 0x2FA, "Press, scancode 762"},
                    LineCase{1, 0x400004D, "Press, RIGHT"}, LineCase{1, 0x10011, "Press, W + LCTRL"},
                    LineCase{1, 0, "Press, scancode 0"}, LineCase{1, 0x4000035, "Press, OEM_2"},
                    LineCase{1, 0x400001C, "Press, RETURN"}, LineCase{1, 0x6001E, "Press, A + RCTRL + LSHIFT"},
                    LineCase{1, 0x286, "Press, scancode 646"}, LineCase{1, 0x296, "Press, scancode 662"},
                    LineCase{1, 85, "Press, scancode 85"}, LineCase{1, 41, "Press, `"}, LineCase{1, 0x7C, "Press, TAB"},
                    LineCase{1, 0x59, "Press, CLEAR"}, LineCase{1, 0x1000058, "Release, F12"},
                    LineCase{1, 0x1D, "Press, LCONTROL"}, LineCase{1, 0x33, "Press, OEM_COMMA"},
                    LineCase{1, 0x45, "Press, NUMLOCK"}, LineCase{1, 0x5E, "Press, OEM_BACKTAB"},
                    LineCase{1, 0x64, "Press, F13"}, LineCase{1, 0x6F, "Press, OEM_PA3"},
                    LineCase{1, 0x71, "Press, OEM_RESET"}, LineCase{1, 0x73, "Press, ABNT_C1"},
                    LineCase{1, 0x76, "Press, F24"}, LineCase{1, 0x7B, "Press, OEM_PA1"},
                    LineCase{1, 0x7E, "Press, ABNT_C2"}, LineCase{1, 0x7F, "Press, OEM_PA2"},
                    LineCase{1, 0x80, "Press, scancode 128"},
                    // Every modifier, listed Ctrl, Alt, Win, Shift whatever the bit order.
                    LineCase{1, 0xFF0039, "Press, SPACE + LCTRL + RCTRL + LALT + RALT + LWIN + RWIN + LSHIFT + RSHIFT"},
                    LineCase{1, 0x80010, "Press, Q + RSHIFT"}, LineCase{1, 0xC00001, "Press, ESCAPE + LWIN + RWIN"},
                    // Bits above the low 16 take no part in the name.
                    LineCase{1, 0x8000001E, "Press, A"}, LineCase{2, 7, "Unknown step, 2, 7"}));

TEST(KeyName, StandardTableHasNoNameForTheGaps) {
    const std::set<int> gaps = {0, 85, 86, 96, 97, 112, 114, 116, 117, 119, 120, 121, 122, 125};
    for (int value = 0; value < 128; ++value) {
        EXPECT_EQ(key_name(static_cast<uint16_t>(value), false).isEmpty(), gaps.count(value) == 1) << value;
    }
    for (int value : {128, 200, 0x201, 0x282, 0xFFFF}) {
        EXPECT_TRUE(key_name(static_cast<uint16_t>(value), false).isEmpty()) << value;
    }
}

TEST(KeyName, FallbackTableNamesMouseCodesAndNumbersTheRest) {
    const std::pair<uint16_t, const char*> cases[] = {
        {0x201, "LBMOUSE"},  {0x204, "RBMOUSE"}, {0x207, "WHEEL"},           {0x20C, "DOWNBMOUSE"},
        {0x20D, "UPBMOUSE"}, {0x282, "WHEELUP"}, {0x292, "WHEELDOWN"},       {0x202, "scancode 514"},
        {30, "scancode 30"}, {0, "scancode 0"},  {0xFFFF, "scancode 65535"},
    };
    for (const auto& [value, name] : cases) {
        EXPECT_EQ(key_name(value, true).toStdString(), name) << value;
    }
}

} // namespace
