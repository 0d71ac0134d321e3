/*
 * Checks how profiles are added, listed, marked, edited, looked up and deleted, running the
 * store's functions on a real SQLite database and reading the results back through them. The
 * profiles table is made by the first insert, and a profile's keymap table by the first
 * load_keymap(), which also records the table's name in the profile's row. Failures are forced
 * with views, constraints, triggers or missing tables. Log capture starts after that setup, so the
 * expected lines come from the calls under test.
 */
#include "app/store/keymap_store.h"
#include "app/store/profile_store.h"
#include "app/store/table_names.h"

#include "tests/app/store/store_fixture.h"

namespace {

using namespace quillet;
using quillet::test_support::debug_line;
using quillet::test_support::LogCapture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ProfileStore : public test_support::StoreTest {};

TEST_F(ProfileStore, AFreshDatabaseListsNothingAndLogsNothing) {
    LogCapture log;
    // The profiles table does not exist yet, and listing must treat that as no profiles instead of
    // a failure.
    EXPECT_THAT(store::list_profiles(db_), IsEmpty());
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(ProfileStore, TheFirstProfileCreatesTheTableAndBecomesCurrent) {
    LogCapture log;
    // The first insert finds no table, so the table is made and the insert is tried again; that
    // expected first failure must stay out of the log.
    const int first = store::add_profile(db_, QStringLiteral("Work"), QString());
    EXPECT_THAT(log.lines(), IsEmpty()) << "making the table on a fresh install is no failure";
    const int second = store::add_profile(db_, QStringLiteral("Game"), QStringLiteral("game.exe"));
    EXPECT_THAT(log.lines(), IsEmpty());

    ASSERT_NE(first, -1);
    ASSERT_NE(second, -1);
    const auto rows = store::list_profiles(db_);
    ASSERT_EQ(rows.size(), 2);
    // Listing goes by name, so Game comes before Work although it was added second.
    EXPECT_EQ(rows[0].name, QStringLiteral("Game"));
    EXPECT_EQ(rows[0].id, second);
    EXPECT_EQ(rows[0].type, 0);
    EXPECT_EQ(rows[0].exe, QStringLiteral("game.exe"));
    // A new profile has no keymap name until load_keymap() makes its table.
    EXPECT_TRUE(rows[0].keymap.isEmpty());
    EXPECT_EQ(rows[1].name, QStringLiteral("Work"));
    EXPECT_EQ(rows[1].id, first);
    // Type 1 marks the current profile. The first one added gets it, and adding another does not
    // move it.
    EXPECT_EQ(rows[1].type, 1);
}

TEST_F(ProfileStore, ASecondInsertThatFailsIsLoggedAndNothingIsFound) {
    // A temporary view shadows the table on this connection: the create succeeds, both inserts fail; only the
    // second is a failure, the first found no table yet.
    sql(QStringLiteral("CREATE TEMP VIEW profiles AS SELECT 1 AS id, 'other' AS name"));
    LogCapture log;
    EXPECT_EQ(store::add_profile(db_, QStringLiteral("p"), QString()), -1);
    EXPECT_THAT(log.default_lines(), ElementsAre(debug_line("failed to insert after create new profile")));
}

TEST_F(ProfileStore, AnInsertIntoTheTableThatFailsIsLogged) {
    // Here the table exists and its CHECK rejects the name 'p', so the first insert's failure is a
    // real one and has a message different from that of a failed second try.
    sql(QStringLiteral("CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT CHECK(name <> 'p'), exe TEXT, "
                       "type INT, keymap TEXT)"));
    LogCapture log;
    EXPECT_EQ(store::add_profile(db_, QStringLiteral("p"), QString()), -1);
    EXPECT_THAT(log.default_lines(), ElementsAre(debug_line("failed to insert new profile")));
}

TEST_F(ProfileStore, ListedByNameWithAsciiLettersWithoutCase) {
    // Plain byte order would give Alpha, Delta, _under, beta, gamma, so this set tells the two
    // orderings apart.
    for (const char* name : {"beta", "Alpha", "gamma", "Delta", "_under"}) {
        store::add_profile(db_, QString::fromUtf8(name), QString());
    }
    QStringList names;
    for (const auto& row : store::list_profiles(db_)) {
        names << row.name;
    }
    // NOCASE folds to lower case, so the underscore (between the two cases in ASCII) sorts before every letter.
    EXPECT_EQ(names, (QStringList{"_under", "Alpha", "beta", "Delta", "gamma"}));
}

TEST_F(ProfileStore, MarkingLeavesExactlyOneCurrentProfile) {
    const int a = store::add_profile(db_, QStringLiteral("a"), QString());
    const int b = store::add_profile(db_, QStringLiteral("b"), QString());
    const int c = store::add_profile(db_, QStringLiteral("c"), QString());
    sql(QStringLiteral("UPDATE profiles SET type=1")); // several marked, as an outside edit could leave it
    LogCapture log;
    // Marking has to clear the other rows as well as set this one: a and c both start with type 1
    // here.
    EXPECT_TRUE(store::mark_current_profile(db_, b));
    EXPECT_THAT(log.lines(), IsEmpty());
    for (const auto& row : store::list_profiles(db_)) {
        EXPECT_EQ(row.type, row.id == b ? 1 : 0) << row.name.toStdString();
    }
    store::mark_current_profile(db_, c);
    store::mark_current_profile(db_, a);
    for (const auto& row : store::list_profiles(db_)) {
        EXPECT_EQ(row.type, row.id == a ? 1 : 0) << row.name.toStdString();
    }
}

TEST_F(ProfileStore, WithoutTheTableMarkingLogsBothLines) {
    LogCapture log;
    // Marking takes two statements, and the second still runs after the first has failed, hence
    // two lines.
    EXPECT_FALSE(store::mark_current_profile(db_, 3));
    EXPECT_THAT(log.default_lines(), ElementsAre(debug_line("failed to update profile data 1"),
                                                 debug_line("failed to update profile data 2")));
}

TEST_F(ProfileStore, NamesAndExecutablesRoundTripExactly) {
    // The names cover both kinds of quote, text outside ASCII, a value that would end the
    // statement and drop the table if pasted into SQL, and a tab with trailing spaces that
    // trimming would lose.
    const QStringList names = {QStringLiteral("O'Brien's \"best\""), QStringLiteral("Игровой профиль"),
                               QStringLiteral("a'); DROP TABLE profiles; --"), QStringLiteral("tab\there  ")};
    for (const QString& name : names) {
        const QString exe = name + QStringLiteral(".exe");
        const int id = store::add_profile(db_, name, exe);
        ASSERT_NE(id, -1) << name.toStdString();
        EXPECT_EQ(store::profile_id_by_name(db_, name), id);
    }
    const auto rows = store::list_profiles(db_);
    ASSERT_EQ(rows.size(), names.size());
    for (const auto& row : rows) {
        // The list comes back sorted by name, not in the order of adding, so membership is checked
        // instead of position.
        EXPECT_TRUE(names.contains(row.name)) << row.name.toStdString();
        EXPECT_EQ(row.exe, row.name + QStringLiteral(".exe"));
    }
}

TEST_F(ProfileStore, LookUpIsExactAndCaseSensitive) {
    const int id = store::add_profile(db_, QStringLiteral("Work"), QString());
    EXPECT_EQ(store::profile_id_by_name(db_, QStringLiteral("Work")), id);
    // The lookup respects case although the listing's sort order does not, so Work and work count
    // as different names. -1 means not found.
    EXPECT_EQ(store::profile_id_by_name(db_, QStringLiteral("work")), -1);
    EXPECT_EQ(store::profile_id_by_name(db_, QStringLiteral("Work ")), -1);
}

TEST_F(ProfileStore, EditingChangesNameAndExeButKeepsTheKeymap) {
    const int id = store::add_profile(db_, QStringLiteral("Old"), QStringLiteral("old.exe"));
    // The load makes the keymap table and stores its name in the row, which is the value the edit
    // must leave alone.
    const QString table = store::load_keymap(db_, id, QString()).table;
    ASSERT_TRUE(store::bind_button(db_, table, 1, 0x201, ActionCode::right_button));

    LogCapture log;
    EXPECT_TRUE(store::update_profile(db_, id, QStringLiteral("Новое 'имя'"), QStringLiteral("new.exe")));
    EXPECT_THAT(log.lines(), IsEmpty());
    const auto rows = store::list_profiles(db_);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].name, QStringLiteral("Новое 'имя'"));
    EXPECT_EQ(rows[0].exe, QStringLiteral("new.exe"));
    EXPECT_EQ(rows[0].keymap, table);
    // Finding the one binding again shows that the table kept its content, not merely its name.
    EXPECT_EQ(store::load_keymap(db_, id, rows[0].keymap).rows.size(), 1);
}

TEST_F(ProfileStore, EditingWithoutTheTableLogsOneLinePerStatement) {
    LogCapture log;
    EXPECT_FALSE(store::update_profile(db_, 1, QStringLiteral("x"), QString()));
    // The name and the executable are updated by separate statements that log the same text, so
    // the line appears twice; the second runs even though the first failed.
    EXPECT_THAT(log.default_lines(),
                ElementsAre(debug_line("failed to update profile name"), debug_line("failed to update profile name")));
}

TEST_F(ProfileStore, DeletingDropsTheOwnedKeymapOnly) {
    const int doomed = store::add_profile(db_, QStringLiteral("doomed"), QString());
    const int kept = store::add_profile(db_, QStringLiteral("kept"), QString());
    const QString doomed_table = store::load_keymap(db_, doomed, QString()).table;
    const QString kept_table = store::load_keymap(db_, kept, QString()).table;
    // Makes sure the table was there before, so that its absence afterwards proves the drop.
    ASSERT_TRUE(tables().contains(doomed_table));

    LogCapture log;
    EXPECT_TRUE(store::delete_profile(db_, doomed, doomed_table));
    EXPECT_THAT(log.lines(), IsEmpty());
    EXPECT_FALSE(tables().contains(doomed_table));
    EXPECT_TRUE(tables().contains(kept_table));
    const auto rows = store::list_profiles(db_);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].id, kept);
}

TEST_F(ProfileStore, DeletingAProfileWithoutKeymapRunsNoDrop) {
    const int id = store::add_profile(db_, QStringLiteral("bare"), QString());
    LogCapture log;
    // An empty keymap name means there is nothing to drop. Trying anyway would fail and log a
    // line, as it does for a table that does not exist.
    EXPECT_TRUE(store::delete_profile(db_, id, QString()));
    EXPECT_THAT(log.lines(), IsEmpty());
    EXPECT_THAT(store::list_profiles(db_), IsEmpty());
}

TEST_F(ProfileStore, AProfileThatCannotBeDeletedKeepsItsKeymap) {
    const int id = store::add_profile(db_, QStringLiteral("kept"), QString());
    const QString table = store::load_keymap(db_, id, QString()).table;
    // The trigger makes SQLite abort the delete of the row. The keymap is dropped only after that
    // delete succeeds, so a profile that stays never loses its bindings.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON profiles BEGIN SELECT RAISE(ABORT, 'no'); END"));
    LogCapture log;
    EXPECT_FALSE(store::delete_profile(db_, id, table));
    EXPECT_THAT(log.default_lines(), ElementsAre(debug_line("failed to delete profile")));
    EXPECT_TRUE(tables().contains(table));
}

TEST_F(ProfileStore, AKeymapThatCannotBeDroppedIsReported) {
    const int id = store::add_profile(db_, QStringLiteral("gone"), QString());
    LogCapture log;
    // The name has the form of a keymap table, but no such table was made, so the drop fails after
    // the row is already gone. The result is false, yet the deleted profile is not brought back.
    EXPECT_FALSE(store::delete_profile(db_, id, QStringLiteral("keymap_5")));
    EXPECT_THAT(log.default_lines(), ElementsAre(debug_line("failed to drop keymap")));
    EXPECT_THAT(store::list_profiles(db_), IsEmpty());
}

// A keymap column edited outside the program must never reach SQL as statement text.
TEST_F(ProfileStore, AForeignKeymapNameIsNeverExecuted) {
    const int id = store::add_profile(db_, QStringLiteral("victim"), QString());
    sql(QStringLiteral("CREATE TABLE keep_me(x INT)"));
    sql(QStringLiteral("UPDATE profiles SET keymap='keep_me; DROP TABLE profiles' WHERE id=%1").arg(id));
    // Listing hands the stored text back unchanged, so the functions that take a table name have
    // to check it themselves.
    const QString stored = store::list_profiles(db_).at(0).keymap;
    ASSERT_EQ(stored, QStringLiteral("keep_me; DROP TABLE profiles"));

    const auto contents = store::load_keymap(db_, id, stored);
    // Loading does not use the foreign name; it falls back to the table name derived from the
    // profile's id.
    EXPECT_EQ(contents.table, store::keymap_table_name(id));
    // Unlike loading, these calls get no profile id to derive a name from, so they refuse the
    // foreign one: the writes return false and the read comes back empty.
    EXPECT_FALSE(store::bind_button(db_, stored, 1, 0x201, ActionCode::left_button));
    EXPECT_FALSE(store::clear_binding(db_, stored, 1));
    EXPECT_TRUE(store::binding_values(db_, stored, 1).macro.isEmpty());
    const int other = store::add_profile(db_, QStringLiteral("other"), QString());
    // keep_me is a well-formed name of an existing table, so a check for odd characters alone
    // would let it be dropped; it must be refused for not being a keymap table's name.
    store::delete_profile(db_, other, QStringLiteral("keep_me"));

    EXPECT_TRUE(tables().contains(QStringLiteral("profiles")));
    EXPECT_TRUE(tables().contains(QStringLiteral("keep_me")));
    ASSERT_EQ(store::list_profiles(db_).size(), 1);
    // load_keymap() also wrote the derived name into the row, replacing the foreign text.
    EXPECT_EQ(store::list_profiles(db_).at(0).keymap, store::keymap_table_name(id));
}

} // namespace
