/*
 * Checks how text is cut to fit the fixed fields of the engine's block, and how stored action
 * codes turn into engine actions. The text tests fill a buffer one unit or byte longer than the
 * capacity they pass, so a write past the field shows in the guard at its end. They read the
 * result back up to its first zero, which makes a missing terminator show as well. The action test
 * is a table of codes, including some that no action has.
 */
#include "app/builder/action_mapping.h"
#include "app/builder/block_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using namespace quillet;
using namespace quillet::builder;

TEST(BlockText, Utf16KeepsAtMostCapacityLessOneUnits) {
    struct Case {
        int length;
        int kept;
    };
    // Length 8 is the edge: the text alone would fill the field, but the terminator needs the last
    // place, so 7 units stay.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{7, 7}, Case{8, 7}, Case{50, 7}}) {
        std::array<char16_t, 9> field;
        field.fill(u'#'); // the guard unit after the field must stay untouched
        const QString text(c.length, QChar(u'ж'));
        copy_utf16(field.data(), 8, text);
        EXPECT_EQ(QString::fromUtf16(field.data()), text.left(c.kept)) << c.length;
        EXPECT_EQ(field[8], u'#') << c.length;
    }
}

// 16 bytes are 8 units, and with one for the terminator 7 remain: the six letters and the comma.
TEST(BlockText, PasteTextKeepsHalfTheBytesLessOneUnit) {
    std::array<unsigned char, 18> field;
    field.fill(0xAA);
    copy_utf16_bytes(field.data(), 16, QStringLiteral("Привет, мир"));
    char16_t units[8];
    std::memcpy(units, field.data(), sizeof(units));
    EXPECT_EQ(QString::fromUtf16(units), QStringLiteral("Привет,"));
    EXPECT_EQ(field[16], 0xAA);
}

TEST(BlockText, ScriptIsCutInBytesEvenInsideACharacter) {
    struct Case {
        const char* name;
        QString script;
        QByteArray kept;
    };
    // Capacity 10 keeps at most 8 bytes; "я" is two bytes in UTF-8, "€" three.
    const Case cases[] = {
        {"short", QStringLiteral("print(1)"), QByteArray("print(1)")},
        {"ascii_cut", QStringLiteral("print(12345)"), QByteArray("print(12")},
        {"inside_two_byte", QStringLiteral("aяяяя"), QByteArray("a\xD1\x8F\xD1\x8F\xD1\x8F\xD1")},
        {"exactly_full", QStringLiteral("ab€€"), QByteArray("ab\xE2\x82\xAC\xE2\x82\xAC")},
        {"three_byte_cut", QStringLiteral("abc€€"), QByteArray("abc\xE2\x82\xAC\xE2\x82")},
        {"empty", QString(), QByteArray()},
    };
    // Eight bytes fit exactly for "ab€€" (2 + 6), while "abc€€" has nine and loses the last byte
    // of its second sign. The expected bytes end inside a character on purpose.
    for (const Case& c : cases) {
        std::array<unsigned char, 11> field;
        field.fill(0xAA);
        copy_utf8_script(field.data(), 10, c.script);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(field.data())), c.kept) << c.name;
        EXPECT_EQ(field[10], 0xAA) << c.name;
    }
}

// Codes 1 to 5 are the only ones with a reserved macro. Codes that no action has, here 14 and -1,
// become play_macro without one, so they name nothing to play.
TEST(ActionMapping, EveryActionCode) {
    struct Case {
        int32_t action_code;
        EngineAction engine_action;
        const char* reserved_macro;
    };
    const Case cases[] = {
        {0, EngineAction::play_macro, nullptr},
        {1, EngineAction::play_macro, "const_macro_mlb"},
        {2, EngineAction::play_macro, "const_macro_mrb"},
        {3, EngineAction::play_macro, "const_macro_mmb"},
        {4, EngineAction::play_macro, "const_macro_mfb"},
        {5, EngineAction::play_macro, "const_macro_mbb"},
        {6, EngineAction::open, nullptr},
        {7, EngineAction::explore, nullptr},
        {8, EngineAction::play_macro, nullptr},
        {9, EngineAction::paste, nullptr},
        {10, EngineAction::play_macro, nullptr},
        {11, EngineAction::shift_while_held, nullptr},
        {12, EngineAction::switch_profile, nullptr},
        {13, EngineAction::pause_bindings, nullptr},
        {14, EngineAction::play_macro, nullptr},
        {-1, EngineAction::play_macro, nullptr},
    };
    // An argument line changes the result: with one, run_application becomes run_program, without
    // one it is open, as in the row for code 6.
    EXPECT_EQ(engine_action_for(ActionCode::run_application, QStringLiteral("-v")), EngineAction::run_program);
    for (const Case& c : cases) {
        // As stored: a code no action has comes through unchanged.
        const auto action = static_cast<ActionCode>(c.action_code);
        EXPECT_EQ(engine_action_for(action), c.engine_action) << c.action_code;
        const char* reserved = reserved_macro_for(action);
        if (c.reserved_macro == nullptr) {
            EXPECT_EQ(reserved, nullptr) << c.action_code;
        } else {
            ASSERT_NE(reserved, nullptr) << c.action_code;
            EXPECT_STREQ(reserved, c.reserved_macro);
        }
    }
}

} // namespace
