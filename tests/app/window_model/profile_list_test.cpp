// The profile selector's rules, without the selector.
#include "app/window_model/profile_list.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using quillet::store::ProfileRow;
using quillet::window_model::ProfileList;

// Passed to each reset as the text of row 0. It also counts as a taken name, which the name test
// below relies on.
const QString kAdd = QStringLiteral("Add profile");

// Profiles in selector order (rows 2, 3, ...), ids 10, 11, ... unless given; `current` marks type 1.
QVector<ProfileRow> rows(const QStringList& names, QVector<int> current = {}) {
    QVector<ProfileRow> result;
    for (int i = 0; i < names.size(); ++i) {
        ProfileRow row;
        row.id = 10 + i;
        row.name = names[i];
        // current holds positions in names, neither ids nor selector rows: {1} marks the second
        // profile, which has id 11 and stands in selector row 3.
        row.type = current.contains(i) ? 1 : 0;
        result.append(row);
    }
    return result;
}

TEST(ProfileList, AResetLandsOnTheAskedOrCurrentProfileElseTheFirstElseTheAddRow) {
    struct Case {
        const char* what;
        QStringList names;
        QVector<int> current; // positions with type 1
        int select_id;
        int row;
    };
    // Selector rows are the position plus 2, so id 12, at position 2, lands on row 4. An asked id
    // that is missing leads to the first profile and not to the current one: with "b" current and
    // id 99 asked for, the row is 2 and not 3. Without profiles the result is row 0, the add row,
    // whatever id was asked for.
    const Case cases[] = {
        {"no profiles", {}, {}, -1, 0},
        {"no profiles, an id asked for", {}, {}, 10, 0},
        {"the current one", {"a", "b", "c"}, {1}, -1, 3},
        {"two current ones: the later", {"a", "b", "c"}, {0, 2}, -1, 4},
        {"none current: the first", {"a", "b"}, {}, -1, 2},
        {"the asked id wins over the current one", {"a", "b", "c"}, {0}, 12, 4},
        {"an id that is gone: the first", {"a", "b"}, {1}, 99, 2},
    };
    for (const Case& c : cases) {
        ProfileList list;
        EXPECT_EQ(list.reset(rows(c.names, c.current), kAdd, c.select_id), c.row) << c.what;
        // The add row and the separator are there even without profiles, so the count never falls
        // below 2 and cannot tell whether there is a profile. has_profiles() answers that.
        EXPECT_EQ(list.row_count(), 2 + c.names.size()) << c.what;
        EXPECT_EQ(list.has_profiles(), !c.names.isEmpty()) << c.what;
    }
}

TEST(ProfileList, RowsCarryTheAddTextAnEmptySeparatorAndTheProfiles) {
    ProfileList list;
    list.reset(rows({"Work", "Game"}), kAdd, -1);
    EXPECT_EQ(list.row_text(0), kAdd);
    EXPECT_EQ(list.row_text(1), QString());
    EXPECT_EQ(list.row_text(3), QStringLiteral("Game"));
    EXPECT_EQ(list.at(3).id, 11);
    // Two profiles make rows 0 to 3. Rows 0 and 1 exist but hold no profile, while -1 and 4 lie
    // outside; asking for the text of those two must give an empty string and not read past the
    // rows.
    for (const int row : {-1, 0, 1, 4}) {
        EXPECT_FALSE(list.is_profile_row(row)) << row;
        EXPECT_EQ(list.row_text(row), row == 0 ? kAdd : QString()) << row;
    }
}

TEST(ProfileList, NamesTakenOnAddAndOnRename) {
    ProfileList list;
    list.reset(rows({"Bravo", "Charlie"}), kAdd, -1);
    struct Case {
        const char* name;
        bool taken_on_add;
        bool taken_renaming_bravo; // id 10
    };
    // The two columns differ for "Bravo" alone: a rename leaves out the profile's own name, but
    // not the add row's text, which stays taken for a rename too.
    const Case cases[] = {
        {"Bravo", true, false},                               // its own name, kept on a rename
        {"Charlie", true, true},                              // another profile's
        {"Add profile", true, true}, {"bravo", false, false}, // another case is another name
        {"Bravo ", false, false},    {"Delta", false, false},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(list.name_taken(name), c.taken_on_add) << c.name;
        // 10 is the id of "Bravo", the first id that rows() hands out. The exception is tied to
        // the id and not to the row.
        EXPECT_EQ(list.name_taken_by_another(name, 10), c.taken_renaming_bravo) << c.name;
    }
}

TEST(ProfileList, TheRowToShowFallsBackToTheShownOneAndNeverBeyondTheRows) {
    struct Case {
        int current;
        int requested;
        int shown_before; // shown before, 0 for none
        int row;
    };
    // The three profiles fill rows 2 to 4. A requested profile row comes first, then the current
    // row if it holds a profile, then the row shown before: {2, 4, 3} gives 4, and {1, 0, 4} gives
    // 4 because row 1 is the separator. A request of 0 counts as none, and a requested 7 is beyond
    // the rows, so with nothing else to fall back on the result is -1.
    const Case cases[] = {
        {3, 0, 0, 3}, {2, 4, 3, 4}, {0, 0, 3, 3}, {1, 0, 4, 4}, {0, 0, 0, -1}, {0, 7, 0, -1},
    };
    for (const Case& c : cases) {
        ProfileList list;
        list.reset(rows({"a", "b", "c"}), kAdd, -1);
        // show() is left out for 0, so the list stays as the reset left it, with no profile shown.
        if (c.shown_before != 0) {
            list.show(c.shown_before);
        }
        EXPECT_EQ(list.row_to_show(c.current, c.requested), c.row) << c.current << " " << c.requested;
    }

    // A rebuild with fewer rows than the shown one had shows nothing.
    ProfileList list;
    list.reset(rows({"a", "b", "c"}), kAdd, -1);
    list.show(4);
    list.reset(rows({"a"}), kAdd, -1);
    // The rebuilt list has rows 0 to 2, so the remembered row 4 must not be handed out as a
    // fallback.
    EXPECT_EQ(list.row_to_show(0, 0), -1);
}

TEST(ProfileList, ShowingMovesTheMarkAndTheShownId) {
    ProfileList list;
    list.reset(rows({"a", "b", "c"}), kAdd, -1);
    // A reset picks a row but shows nothing by itself: until show() is called, the shown row is 0
    // and the shown id -1.
    EXPECT_EQ(list.shown_row(), 0);
    EXPECT_EQ(list.shown_id(), -1);
    // show() returns the row that was shown before, 0 for none. The second call therefore gives 3,
    // the row whose mark has to be taken away.
    EXPECT_EQ(list.show(3), 0);
    EXPECT_EQ(list.show(4), 3);
    EXPECT_EQ(list.shown_row(), 4);
    EXPECT_EQ(list.shown_id(), 12);
}

TEST(ProfileList, DeletingTheShownProfileHandsOverToItsNeighbour) {
    struct Case {
        int profiles;
        int shown;
        int deleted;
        int next_id;
        int shown_after; // the shown row until the selector is rebuilt
    };
    // A profile in row r has id r + 8. Deleting the shown row 5 hands over to row 4, id 12;
    // deleting the shown row 2 hands over to row 3, id 11. When row 3 goes while row 5 is shown,
    // the shown row stays 5 in the old numbering, although the profile will stand one row higher
    // after the rebuild.
    const Case cases[] = {
        {5, 2, 2, 11, 0},                   // the first: the one below it
        {5, 5, 5, 12, 0},                   // any other: the one above it
        {5, 6, 6, 13, 0}, {1, 2, 2, -1, 0}, // the only one: nothing is left to show
        {5, 5, 3, 13, 5},                   // another than the shown one: the shown one stays
        {5, 2, 6, 10, 2},
    };
    const QStringList names{"a", "b", "c", "d", "e"};
    for (const Case& c : cases) {
        ProfileList list;
        list.reset(rows(names.mid(0, c.profiles)), kAdd, -1);
        list.show(c.shown);
        // This call also changes the list: deleting the shown profile resets the shown row to 0.
        // The check of shown_row() has to come after it.
        EXPECT_EQ(list.id_after_delete(c.deleted), c.next_id) << c.shown << " " << c.deleted;
        EXPECT_EQ(list.shown_row(), c.shown_after) << c.shown << " " << c.deleted;
    }
}

TEST(ProfileList, AKeymapMadeLaterIsKept) {
    ProfileList list;
    list.reset(rows({"a"}), kAdd, -1);
    // The first argument is the selector row, so 2 is the first profile, not an id or a position
    // among the profiles.
    list.set_keymap(2, QStringLiteral("keymap_10"));
    EXPECT_EQ(list.at(2).keymap, QStringLiteral("keymap_10"));
}

} // namespace
