/*
 * Checks how table names are built from ids and which stored names are accepted back. Names read
 * from a database end up inside SQL statements, where a table name cannot be bound as a value, so
 * the form test decides what may be used. Each stored name goes through both form tests and both
 * usable functions, which have to agree.
 */
#include "app/store/table_names.h"

#include <gtest/gtest.h>

namespace {

using namespace quillet::store;

TEST(TableNames, BuiltFromThePrefixAndTheDecimalId) {
    EXPECT_EQ(keymap_table_name(7), QStringLiteral("keymap_7"));
    EXPECT_EQ(keymap_table_name(1234), QStringLiteral("keymap_1234"));
    EXPECT_EQ(macro_data_table_name(42), QStringLiteral("macro_data_42"));
}

// UTF-16 text, so a case can hold digits from outside ASCII.
struct FormCase {
    const char16_t* stored;
    bool keymap;
    bool macro_data;
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << '"' << QString::fromUtf16(c.stored).toStdString() << '"'; }

class StoredNameForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(StoredNameForm, OnlyThePrefixFollowedByDigitsIsUsed) {
    const QString stored = QString::fromUtf16(GetParam().stored);
    EXPECT_EQ(is_keymap_table_name(stored), GetParam().keymap);
    EXPECT_EQ(is_macro_data_table_name(stored), GetParam().macro_data);
    // A refused name comes back as an empty string, an accepted one unchanged.
    EXPECT_EQ(usable_keymap_table(stored), GetParam().keymap ? stored : QString());
    EXPECT_EQ(usable_macro_data_table(stored), GetParam().macro_data ? stored : QString());
}

// Leading zeros pass, as in keymap_0042, although the builder writes plain decimal ids. The whole
// name has to match: a space at either end, a sign or a trailing letter is enough to refuse it.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredNameForm,
    ::testing::Values(FormCase{u"keymap_1", true, false}, FormCase{u"keymap_0042", true, false},
                      FormCase{u"macro_data_9", false, true}, FormCase{u"", false, false},
                      FormCase{u"keymap_", false, false}, FormCase{u"macro_data_", false, false},
                      FormCase{u"keymap_1; DROP TABLE profiles", false, false},
                      FormCase{u"x; DROP TABLE profiles", false, false}, FormCase{u"keymap_1 ", false, false},
                      FormCase{u" keymap_1", false, false}, FormCase{u"Keymap_1", false, false},
                      FormCase{u"keymap_-1", false, false}, FormCase{u"keymap_1a", false, false},
                      // Arabic-Indic and full-width digits are digits to Qt, not to SQL.
                      FormCase{u"keymap_\u0663", false, false}, FormCase{u"macro_data_\uff11", false, false},
                      FormCase{u"macro_data_1\"--", false, false}, FormCase{u"keymap_macro_data_1", false, false}));

} // namespace
