/*
 * Covers a macro's whole life: its row in macros, the separate table holding its steps, and the
 * buttons and gestures that play it. add_macro returns the id, ensure_macro_data_table makes the
 * step table and records its name in the row, and the append and load calls use that name.
 * Bindings refer to a macro by its name and not its id, so delete_macro is given the id, the name
 * and the step table together. Failures are provoked with views, triggers and dropped tables, then
 * checked by what is left and which lines were logged.
 */
#include "app/store/gesture_store.h"
#include "app/store/keymap_store.h"
#include "app/store/macro_data_store.h"
#include "app/store/macro_store.h"
#include "app/store/macro_uses.h"
#include "app/store/profile_store.h"
#include "app/store/table_names.h"

#include "tests/app/store/store_fixture.h"

namespace {

using namespace quillet;
using quillet::test_support::debug_line;
using quillet::test_support::LogCapture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MacroStore : public test_support::StoreTest {
protected:
    // Reads the recorded step table name straight from the row, apart from what the store calls
    // return.
    QString stored_data(int id) { return value(QStringLiteral("SELECT data FROM macros WHERE id=%1").arg(id)); }
};

TEST_F(MacroStore, TheFirstMacroCreatesTheTableWithoutALogLine) {
    LogCapture log;
    // There is no macros table yet, so the first insert fails; the table is then created and the
    // insert repeated. The first failure is expected on a new database and therefore not logged.
    const int id = store::add_macro(db_, QStringLiteral("Jump"));
    EXPECT_THAT(log.lines(), IsEmpty());
    ASSERT_NE(id, -1);
    const auto rows = store::list_macros(db_);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].id, id);
    EXPECT_EQ(rows[0].name, QStringLiteral("Jump"));
    EXPECT_TRUE(rows[0].data.isEmpty());
    EXPECT_TRUE(rows[0].script.isEmpty());
}

TEST_F(MacroStore, WhenTheTableCannotBeMadeTheSecondInsertIsNotTried) {
    sql(QStringLiteral("CREATE VIEW macros AS SELECT 1 AS id")); // the name is taken, and it takes no inserts
    LogCapture log;
    EXPECT_EQ(store::add_macro(db_, QStringLiteral("m")), -1);
    // A failed second insert would have logged its line, as the next test shows. Silence together
    // with -1 means the call gave up after the create.
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(MacroStore, ASecondInsertThatFailsIsLogged) {
    // A temporary view shadows the table on this connection: the create succeeds, both inserts fail.
    sql(QStringLiteral("CREATE TEMP VIEW macros AS SELECT 1 AS id, 'other' AS name"));
    LogCapture log;
    EXPECT_EQ(store::add_macro(db_, QStringLiteral("m")), -1);
    // Two inserts fail but only one line appears: the first failure just means the table may be
    // missing, while the second has no such explanation.
    EXPECT_THAT(log.default_lines(), ElementsAre(debug_line("failed to insert after create new macro")));
}

TEST_F(MacroStore, ListedByNameWithoutCaseReservedOnesIncluded) {
    // Added out of order, so a list sorted by id would start with zeta.
    for (const char* name : {"zeta", "const_macro_mlb", "Alpha", "beta"}) {
        store::add_macro(db_, QString::fromUtf8(name));
    }
    QStringList names;
    for (const auto& row : store::list_macros(db_)) {
        names << row.name;
    }
    EXPECT_EQ(names, (QStringList{"Alpha", "beta", "const_macro_mlb", "zeta"}));
}

TEST_F(MacroStore, NamesAndScriptsRoundTripExactly) {
    const QString name = QStringLiteral("It's \"Прыжок\"");
    // Both kinds of quotes, Cyrillic letters, a tab and two kinds of line ending: the script has
    // to come back unchanged, without escaping left in it or line endings made alike.
    const QString script = QStringLiteral("import keyboard\nkeyboard.write('Привет, \"мир\"')\r\n\tpass\n");
    const int id = store::add_macro(db_, name);
    ASSERT_NE(id, -1);
    EXPECT_EQ(store::macro_id_by_name(db_, name), id);
    // Looking a name up is exact about case, although the list is sorted without regard to it.
    EXPECT_EQ(store::macro_id_by_name(db_, name.toLower()), -1);
    LogCapture log;
    ASSERT_TRUE(store::set_macro_script(db_, id, script));
    EXPECT_EQ(store::list_macros(db_).at(0).script, script);
    ASSERT_TRUE(store::clear_macro_script(db_, id));
    EXPECT_THAT(log.lines(), IsEmpty());
    const auto rows = store::list_macros(db_);
    EXPECT_TRUE(rows.at(0).script.isEmpty());
    EXPECT_FALSE(rows.at(0).script.isNull()) << "the script is emptied, not nulled";
}

TEST_F(MacroStore, ScriptWritesWithoutTheTableLogTheScriptLine) {
    LogCapture log;
    // The fixture adds no macro, so the macros table does not exist here and both updates fail.
    // Clearing logs the same line as setting.
    EXPECT_FALSE(store::set_macro_script(db_, 1, QStringLiteral("x")));
    EXPECT_FALSE(store::clear_macro_script(db_, 1));
    EXPECT_THAT(log.default_lines(),
                ElementsAre(debug_line("failed to update macro script"), debug_line("failed to update macro script")));
}

TEST_F(MacroStore, DeletingDropsTheDataTableAndSendsItsButtonsBackToTheirOwnJob) {
    const int id = store::add_macro(db_, QStringLiteral("Jump"));
    // The empty name stands for a macro without a step table, so one is created and its name
    // returned for the delete below.
    const QString table = store::ensure_macro_data_table(db_, id, QString());
    ASSERT_TRUE(tables().contains(table));
    const int profile = store::add_profile(db_, QStringLiteral("p"), QString());
    const QString keymap = store::load_keymap(db_, profile, QString()).table;
    ASSERT_TRUE(store::bind_macro(db_, keymap, 1, 0x201, QStringLiteral("Jump")));
    // This name begins with the deleted one, so matching by prefix instead of the full name would
    // take the button too.
    ASSERT_TRUE(store::bind_macro(db_, keymap, 2, 0x204, QStringLiteral("Jumper")));

    LogCapture log;
    EXPECT_TRUE(store::delete_macro(db_, id, QStringLiteral("Jump"), table));
    EXPECT_THAT(log.lines(), IsEmpty());
    EXPECT_FALSE(tables().contains(table));
    EXPECT_THAT(store::list_macros(db_), IsEmpty());
    QVector<store::KeymapRow> rows;
    ASSERT_TRUE(store::read_keymap(db_, keymap, rows));
    ASSERT_EQ(rows.size(), 1) << "the button that played it keeps its own job again";
    EXPECT_EQ(rows[0].macro, QStringLiteral("Jumper")) << "another macro's button stays bound";
}

TEST_F(MacroStore, TheUsesOfAMacroAreCountedByButtonInEachProfile) {
    const int home = store::add_profile(db_, QStringLiteral("Home"), QString());
    const int game = store::add_profile(db_, QStringLiteral("Game"), QStringLiteral("game.exe"));
    // A profile with no button playing the macro gets no entry, so uses below has two entries for
    // three profiles.
    store::add_profile(db_, QStringLiteral("Idle"), QString());
    const QString home_keys = store::load_keymap(db_, home, QString()).table;
    const QString game_keys = store::load_keymap(db_, game, QString()).table;
    ASSERT_TRUE(store::bind_macro(db_, home_keys, 1, 0x201, QStringLiteral("it's")));
    ASSERT_TRUE(store::bind_macro(db_, home_keys, 2, 0x204, QStringLiteral("it's")));
    ASSERT_TRUE(store::bind_macro(db_, game_keys, 3, 0x207, QStringLiteral("it's")));
    ASSERT_TRUE(store::bind_macro(db_, game_keys, 4, 0x20C, QStringLiteral("other")));
    // A hold of a button whose click plays it too is still one button; a double click of another is one more.
    store::GestureRow hold;
    hold.profile = game;
    hold.key = 3;
    hold.gesture = static_cast<int>(store::GestureKind::hold);
    hold.code = 0x207;
    hold.action = ActionCode::macro;
    hold.macro = QStringLiteral("it's");
    ASSERT_TRUE(store::set_gesture(db_, hold));
    // Copies the hold and changes only the key and the gesture, so profile, action and macro name
    // stay the same. Key 5 has no click binding, so it is counted through its gesture alone.
    store::GestureRow twice = hold;
    twice.key = 5;
    twice.gesture = static_cast<int>(store::GestureKind::double_click);
    ASSERT_TRUE(store::set_gesture(db_, twice));

    QVector<store::MacroUse> uses;
    ASSERT_TRUE(store::find_macro_uses(db_, QStringLiteral("it's"), uses));
    ASSERT_EQ(uses.size(), 2);
    // Home comes before Game as they were added, not by name.
    EXPECT_EQ(uses[0].profile, QStringLiteral("Home"));
    EXPECT_EQ(uses[0].buttons, 2);
    EXPECT_EQ(uses[1].profile, QStringLiteral("Game"));
    // Game has three bindings that play it: the click and the hold of button 3, which count as
    // one, and the double click of button 5. Button 4 plays another macro and does not count.
    EXPECT_EQ(uses[1].buttons, 2);

    // The uses were found before any such macro existed, because they are looked up by name in the
    // bindings. The row is added now only to give delete_macro an id, and with an empty table name
    // there are no steps to drop.
    const int id = store::add_macro(db_, QStringLiteral("it's"));
    ASSERT_TRUE(store::delete_macro(db_, id, QStringLiteral("it's"), QString()));
    ASSERT_TRUE(store::find_macro_uses(db_, QStringLiteral("it's"), uses));
    EXPECT_TRUE(uses.isEmpty()) << "clicks, holds and double clicks all went";
    QVector<store::GestureRow> left;
    ASSERT_TRUE(store::read_gestures(db_, game, left));
    EXPECT_TRUE(left.isEmpty());
    EXPECT_EQ(store::binding_values(db_, game_keys, 4).macro, QStringLiteral("other"));
}

TEST_F(MacroStore, ADeleteThatFailsHalfwayKeepsTheMacroAndItsButtons) {
    const int id = store::add_macro(db_, QStringLiteral("kept"));
    const QString table = store::ensure_macro_data_table(db_, id, QString());
    const int profile = store::add_profile(db_, QStringLiteral("p"), QString());
    const QString keymap = store::load_keymap(db_, profile, QString()).table;
    ASSERT_TRUE(store::bind_macro(db_, keymap, 1, 0x201, QStringLiteral("kept")));
    // The trigger refuses the delete of the button's row, which comes after the macro's own row
    // was deleted. ABORT undoes only the failing statement, so the macro comes back only if
    // delete_macro rolls back its earlier steps as well.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'no'); END").arg(keymap));
    EXPECT_FALSE(store::delete_macro(db_, id, QStringLiteral("kept"), table));
    EXPECT_EQ(store::list_macros(db_).size(), 1) << "the row deleted first came back";
    EXPECT_TRUE(tables().contains(table));
    EXPECT_EQ(store::binding_values(db_, keymap, 1).macro, QStringLiteral("kept"));
}

TEST_F(MacroStore, AMacroThatCannotBeDeletedKeepsItsSteps) {
    const int id = store::add_macro(db_, QStringLiteral("kept"));
    const QString table = store::ensure_macro_data_table(db_, id, QString());
    ASSERT_TRUE(store::append_macro_step(db_, table, store::kEventStep, 0x1E));
    // Here the macro's own row refuses to go, so nothing else may be removed either. The step
    // table has to survive, or the macro would stay in the list with its steps lost.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON macros BEGIN SELECT RAISE(ABORT, 'no'); END"));
    LogCapture log;
    EXPECT_FALSE(store::delete_macro(db_, id, QStringLiteral("kept"), table));
    EXPECT_THAT(log.default_lines(), ElementsAre(debug_line("failed to delete macro")));
    EXPECT_TRUE(tables().contains(table));
    EXPECT_EQ(store::list_macros(db_).size(), 1);
}

TEST_F(MacroStore, AForeignDataNameIsNeverDropped) {
    const int id = store::add_macro(db_, QStringLiteral("m"));
    LogCapture log;
    // The table name comes from a stored value, so it may be anything. One call passes the name of
    // another real table and the other a name with SQL after it; neither may reach a DROP, and
    // passing over them is not logged as a failure.
    store::delete_macro(db_, id, QStringLiteral("m"), QStringLiteral("profiles"));
    store::delete_macro(db_, id, QStringLiteral("m"), QStringLiteral("macros; --"));
    EXPECT_TRUE(tables().contains(QStringLiteral("macros")));
    EXPECT_THAT(log.lines(), IsEmpty());
}

// Adds one macro before each test, so that the macros table exists and id_ has a row in which a
// step table's name can be recorded.
class MacroDataStore : public MacroStore {
protected:
    void SetUp() override {
        MacroStore::SetUp();
        id_ = store::add_macro(db_, QStringLiteral("m"));
        ASSERT_NE(id_, -1);
    }
    int id_ = -1;
};

TEST_F(MacroDataStore, ATableIsMadeOnlyWhenTheStoredNameIsNotUsable) {
    LogCapture log;
    const QString made = store::ensure_macro_data_table(db_, id_, QString());
    EXPECT_EQ(made, store::macro_data_table_name(id_));
    EXPECT_EQ(stored_data(id_), made);
    EXPECT_TRUE(tables().contains(made));
    // A usable name comes straight back, without an attempt to create the table again.
    EXPECT_EQ(store::ensure_macro_data_table(db_, id_, made), made);
    // A foreign stored value is replaced by the program's own name.
    sql(QStringLiteral("UPDATE macros SET data='macros' WHERE id=%1").arg(id_));
    // "macros" is a real table but not a step table, so it is not accepted. The create then fails
    // because the macro's own table already exists, which is the single line logged below, and its
    // name is still recorded and returned.
    EXPECT_EQ(store::ensure_macro_data_table(db_, id_, QStringLiteral("macros")), made);
    EXPECT_EQ(stored_data(id_), made);
    EXPECT_THAT(log.default_lines(), ElementsAre(debug_line("failed to create macro data table")));
}

TEST_F(MacroDataStore, StepsComeBackInTheOrderTheyWereAppended) {
    const QString table = store::ensure_macro_data_table(db_, id_, QString());
    // Each pair is a type and a code. Neither runs in sorted order, so sorting by type or code
    // would show. The last code, 0xFFFFFFFF, would come back changed if it were cut to a signed
    // 32-bit number on the way.
    const std::vector<std::pair<int, uint32_t>> steps = {
        {1, 0x1E}, {0, 250}, {1, 0x100001E}, {0, 65535}, {1, 0x4000000u | 0x1D}, {1, 0xFFFFFFFFu}};
    LogCapture log;
    for (const auto& [type, code] : steps) {
        ASSERT_TRUE(store::append_macro_step(db_, table, type, code));
    }
    EXPECT_THAT(log.lines(), IsEmpty());
    const auto contents = store::load_macro_data(db_, id_, table);
    EXPECT_EQ(contents.table, table);
    // The sizes must match before the loop, which indexes rows by the position in steps.
    ASSERT_EQ(contents.rows.size(), static_cast<int>(steps.size()));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(contents.rows[static_cast<int>(i)].type, steps[i].first) << i;
        EXPECT_EQ(contents.rows[static_cast<int>(i)].code, steps[i].second) << i;
    }
    // Clearing removes the steps, and the same name can still be loaded afterwards, now with no
    // rows.
    ASSERT_TRUE(store::clear_macro_data(db_, table));
    EXPECT_THAT(store::load_macro_data(db_, id_, table).rows, IsEmpty());
}

TEST_F(MacroDataStore, AMissingTableIsRecreatedOnceUnderTheNameFromTheId) {
    sql(QStringLiteral("UPDATE macros SET data='macro_data_999' WHERE id=%1").arg(id_));
    LogCapture log;
    // The first select fails and logs. A table named after the id is then created and recorded in
    // place of macro_data_999, and the second select succeeds with no rows.
    const auto contents = store::load_macro_data(db_, id_, QStringLiteral("macro_data_999"));
    EXPECT_THAT(log.default_lines(), ElementsAre(debug_line("failed to select macro data")));
    EXPECT_EQ(contents.table, store::macro_data_table_name(id_));
    EXPECT_EQ(stored_data(id_), contents.table);
    EXPECT_TRUE(tables().contains(contents.table));
    EXPECT_THAT(contents.rows, IsEmpty());
}

TEST_F(MacroDataStore, ASecondFailedSelectShowsNothing) {
    sql(QStringLiteral("DROP TABLE macros"));
    // The table exists but has only the column x. The select therefore fails, the create fails
    // because the name is taken, the name cannot be recorded without macros, and the second select
    // fails like the first: four lines in that order, and no third try.
    sql(QStringLiteral("CREATE TABLE macro_data_%1(x INT)").arg(id_));
    LogCapture log;
    const auto contents = store::load_macro_data(db_, id_, store::macro_data_table_name(id_));
    EXPECT_THAT(log.default_lines(),
                ElementsAre(debug_line("failed to select macro data"), debug_line("failed to create macro data table"),
                            debug_line("failed to update macro data tab"), debug_line("failed to select macro data")));
    EXPECT_THAT(contents.rows, IsEmpty());
}

TEST_F(MacroDataStore, WritesToAMissingTableLogTheirLines) {
    // The name has the right form but was never created, so the statements run, fail and are
    // logged, unlike the refused names in the next test.
    const QString table = store::macro_data_table_name(55);
    LogCapture log;
    EXPECT_FALSE(store::clear_macro_data(db_, table));
    EXPECT_FALSE(store::append_macro_step(db_, table, 1, 0x1E));
    EXPECT_THAT(log.default_lines(), ElementsAre(debug_line("failed to truncate table macro_data"),
                                                 debug_line("failed to insert macro data")));
}

TEST_F(MacroDataStore, ForeignTableNamesAreRefusedWithoutRunningAnything) {
    LogCapture log;
    // macros exists, so a clear that really ran would empty it; the one macro still listed at the
    // end shows it did not. A refused name returns false without a log line, because no statement
    // was tried.
    EXPECT_FALSE(store::clear_macro_data(db_, QStringLiteral("macros")));
    EXPECT_FALSE(store::append_macro_step(db_, QStringLiteral("macros"), 1, 0x1E));
    EXPECT_THAT(log.lines(), IsEmpty());
    EXPECT_EQ(store::list_macros(db_).size(), 1);
}

} // namespace
