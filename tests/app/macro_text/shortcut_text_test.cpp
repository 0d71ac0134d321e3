// Keyboard shortcuts as the window shows them and as a user types them.
#include "app/macro_text/shortcut_text.h"
#include "common/macro_codes.h"

#include <gtest/gtest.h>

namespace {

using namespace quillet;
using macro_text::parse_shortcut;
using macro_text::shortcut_text;
using macro_text::ShortcutParse;
using Problem = ShortcutParse::Problem;

#ifdef _WIN32
const QString kWin = QStringLiteral("Win");
#else
const QString kWin = QStringLiteral("Super");
#endif

TEST(ShortcutText, ModifiersComeInOneOrderLeftPlainRightNamed) {
    struct Case {
        uint32_t keys;
        QString text;
    };
    const Case cases[] = {
        {0x50014, "Ctrl+Shift+T"},
        // Bit order is not the order a text names them in: Shift before Alt before Win, whatever was held first.
        {kLeftWinBit | kLeftAltBit | kLeftShiftBit | 0x20, "Shift+Alt+" + kWin + "+D"},
        {kRightCtrlBit | 0x3F, "Right Ctrl+F5"},
        {kRightShiftBit | kRightAltBit | kRightWinBit | 0x1C, "Right Shift+Right Alt+Right " + kWin + "+Enter"},
        {kLeftCtrlBit | kRightCtrlBit | 0x1E, "Ctrl+Right Ctrl+A"},
        // A key alone, and extended keys.
        {0x01, "Esc"},
        {kExtendedBit | 0x4B, "Left"},
        {kLeftAltBit | kExtendedBit | 0x1C, "Alt+Num Enter"},
        {0x1C, "Enter"},
        {kLeftCtrlBit | 0x4E, "Ctrl+Num +"},
        // Keys without a name of their own still read as something the field takes back.
        {0x56, "Key 86"},
        {kExtendedBit | 0x30, "Extended key 48"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shortcut_text(c.keys), c.text) << std::hex << c.keys;
        const ShortcutParse back = parse_shortcut(c.text);
        EXPECT_EQ(back.problem, Problem::none) << c.text.toStdString();
        EXPECT_EQ(back.keys, c.keys) << c.text.toStdString();
    }
}

TEST(ShortcutText, WhatIsNoShortcutHasNoText) {
    for (const uint32_t keys : {0u, kLeftCtrlBit, 0x201u, 0x1000014u | kLeftCtrlBit, 0x2000014u, 0x80000014u}) {
        EXPECT_TRUE(shortcut_text(keys).isEmpty()) << std::hex << keys;
    }
}

TEST(ShortcutText, EveryNamedKeyReadsBackToItself) {
    int named = 0;
    for (uint32_t scan = 1; scan <= 0xFF; ++scan) {
        for (const uint32_t extended : {0u, kExtendedBit}) {
            const QString text = shortcut_text(scan | extended | kLeftCtrlBit);
            ASSERT_FALSE(text.isEmpty()) << scan;
            const ShortcutParse back = parse_shortcut(text);
            EXPECT_EQ(back.problem, Problem::none) << text.toStdString();
            EXPECT_EQ(back.keys, scan | extended | kLeftCtrlBit) << text.toStdString();
            named += text.contains(QLatin1String("key ")) ? 0 : 1;
        }
    }
    // Letters, digits, F1 to F24, the punctuation, the keypad and the keys around the arrows.
    EXPECT_GE(named, 100);
}

TEST(ShortcutText, TypedTextsAreReadWithoutRegardToCaseBlanksOrSpelling) {
    struct Case {
        const char* typed;
        uint32_t keys;
    };
    const Case cases[] = {
        {"ctrl+shift+t", 0x50014},
        {" Control + SHIFT + t ", 0x50014},
        {"Shift+Ctrl+T", 0x50014},
        {"LCtrl+Left Shift+T", 0x50014},
        {"RCtrl+f5", kRightCtrlBit | 0x3F},
        {"right ctrl+F5", kRightCtrlBit | 0x3F},
        {"AltGr+E", kRightAltBit | 0x12},
        {"Win+E", kLeftWinBit | 0x12},
        {"Super+E", kLeftWinBit | 0x12},
        {"Meta+E", kLeftWinBit | 0x12},
        {"RWin+E", kRightWinBit | 0x12},
        {"Escape", 0x01},
        {"Return", 0x1C},
        {"PgDn", kExtendedBit | 0x51},
        {"page down", kExtendedBit | 0x51},
        {"Del", kExtendedBit | 0x53},
        {"Alt+PrtSc", kLeftAltBit | kExtendedBit | 0x37},
        {"F24", 0},
        {"Num + + Ctrl", kLeftCtrlBit | 0x4E},
        {"Ctrl+-", kLeftCtrlBit | 0x0C},
        {"Ctrl+=", kLeftCtrlBit | 0x0D},
        {"key 86", 0x56},
        {"T+T", 0x14},
    };
    for (const Case& c : cases) {
        const ShortcutParse parse = parse_shortcut(QString::fromUtf8(c.typed));
        EXPECT_EQ(parse.problem, Problem::none) << c.typed;
        if (c.keys != 0) {
            EXPECT_EQ(parse.keys, c.keys) << c.typed;
        } else {
            EXPECT_EQ(shortcut_text(parse.keys), QStringLiteral("F24")) << c.typed;
        }
    }
}

TEST(ShortcutText, WhatCannotBeAShortcutSaysWhichPiece) {
    struct Case {
        const char* typed;
        Problem problem;
        const char* piece;
    };
    const Case cases[] = {
        {"", Problem::empty, ""},
        {" + ", Problem::empty, ""},
        {"Ctrl+Shift", Problem::no_key, ""},
        {"RAlt", Problem::no_key, ""},
        {"Ctrl+Foo", Problem::unknown_key, "Foo"},
        {"Ctrl+Shift+T+U", Problem::two_keys, "U"},
        {"Hyper+T", Problem::unknown_key, "Hyper"},
        {"Key 0", Problem::unknown_key, "Key 0"},
        {"Key 256", Problem::unknown_key, "Key 256"},
        {"Ctrl++", Problem::no_key, ""},
    };
    for (const Case& c : cases) {
        const ShortcutParse parse = parse_shortcut(QString::fromUtf8(c.typed));
        EXPECT_EQ(parse.problem, c.problem) << c.typed;
        EXPECT_EQ(parse.piece, QString::fromUtf8(c.piece)) << c.typed;
    }
}

} // namespace
