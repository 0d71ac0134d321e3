// The macros list's rules, without the list.
#include "app/window_model/macro_list.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using quillet::store::MacroRow;
using quillet::window_model::MacroList;

// Macros in the store's order, ids 1, 2, ...
QVector<MacroRow> rows(const QStringList& names) {
    QVector<MacroRow> result;
    // Ids follow the position in names, reserved names included. In {"Build", "const_macro_mlb",
    // "jump"} the reserved macro uses up id 2, so "jump" has id 3 although it is shown in row 1.
    for (int i = 0; i < names.size(); ++i) {
        MacroRow row;
        row.id = i + 1;
        row.name = names[i];
        result.append(row);
    }
    return result;
}

// Reads the list back through count() and at(), so a comparison with the expected names checks the
// order and also that hidden macros are left out of the count.
QStringList listed(const MacroList& list) {
    QStringList names;
    for (int row = 0; row < list.count(); ++row) {
        names << list.at(row).name;
    }
    return names;
}

TEST(MacroList, TheReservedMacrosNeverShowAndAReloadLandsOnTheAskedOne) {
    struct Case {
        const char* what;
        QStringList names;
        // -1 asks for no particular macro. This is an id as given by rows(), while the row below
        // is a position among the shown macros only.
        int select_id;
        QStringList shown;
        int row;
    };
    // An empty list gives row -1, and so does one with nothing but reserved macros. The last case
    // marks the edges of the prefix: "const_macro" without the closing underscore is an ordinary
    // name, and so is one with a capital C.
    const Case cases[] = {
        {"nothing stored", {}, -1, {}, -1},
        {"only reserved ones", {"const_macro_mlb", "const_macro_mrb"}, -1, {}, -1},
        {"the first by default", {"Build", "const_macro_mlb", "jump"}, -1, {"Build", "jump"}, 0},
        {"the asked one", {"Build", "const_macro_mlb", "jump"}, 3, {"Build", "jump"}, 1},
        {"a reserved one asked for: the first", {"Build", "const_macro_x", "jump"}, 2, {"Build", "jump"}, 0},
        {"an id that is gone: the first", {"Build", "jump"}, 9, {"Build", "jump"}, 0},
        {"the prefix counts only in its case",
         {"Const_macro_x", "const_macro"},
         -1,
         {"Const_macro_x", "const_macro"},
         0},
    };
    for (const Case& c : cases) {
        MacroList list;
        EXPECT_EQ(list.reset(rows(c.names), c.select_id), c.row) << c.what;
        EXPECT_EQ(listed(list), c.shown) << c.what;
    }
}

TEST(MacroList, NamesAreTakenExactlyAndOnlyByListedMacros) {
    MacroList list;
    list.reset(rows({"jump", "const_macro_mlb"}), -1);
    EXPECT_TRUE(list.name_taken(QStringLiteral("jump")));
    EXPECT_FALSE(list.name_taken(QStringLiteral("JUMP")));
    EXPECT_FALSE(list.name_taken(QStringLiteral("jump ")));
    // A hidden macro's name is not in the list the user sees.
    EXPECT_FALSE(list.name_taken(QStringLiteral("const_macro_mlb")));
}

// The argument is the row about to go and the result is the id to select next. The call leaves the
// rows alone: the three answers in a row all hold for the same a, b, c. Row 0 gives id 2, the
// macro that becomes first, and row 2 gives id 2, the one above it. -1 means that no macro
// remains.
TEST(MacroList, ADeleteSelectsTheMacroAboveOrTheNewFirst) {
    MacroList list;
    list.reset(rows({"a", "b", "c"}), -1);
    EXPECT_EQ(list.id_after_delete(0), 2);
    EXPECT_EQ(list.id_after_delete(1), 1);
    EXPECT_EQ(list.id_after_delete(2), 2);
    list.reset(rows({"only"}), -1);
    EXPECT_EQ(list.id_after_delete(0), -1);
}

TEST(MacroList, ATableMadeOrAScriptSetLaterIsKept) {
    MacroList list;
    list.reset(rows({"a"}), -1);
    list.set_data_table(0, QStringLiteral("macro_data_1"));
    list.set_script(0, QStringLiteral("pass"));
    EXPECT_EQ(list.at(0).data, QStringLiteral("macro_data_1"));
    EXPECT_EQ(list.at(0).script, QStringLiteral("pass"));
    // With one macro, row 0 is the only valid row. Both the row just past the end and -1, the row
    // of an empty selection, are refused.
    EXPECT_TRUE(list.is_row(0));
    EXPECT_FALSE(list.is_row(1));
    EXPECT_FALSE(list.is_row(-1));
}

} // namespace
