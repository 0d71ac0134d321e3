/*
 * Runs the keymap store against a database with one profile. load_keymap comes first: it returns
 * the name of the profile's table, creating it if needed, and the bind, clear and read calls then
 * take that name. Plain SQL damages the stored state beforehand or looks at the columns
 * afterwards, past the store's own reading code. LogCapture is made just before the calls under
 * test, so the expected lines come from them and not from the preparation.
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

class KeymapStore : public test_support::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        id_ = store::add_profile(db_, QStringLiteral("p"), QString());
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with the
        // id -1.
        ASSERT_NE(id_, -1);
    }

    // Reads the name recorded in the profile's row, so a test can tell it from the name
    // load_keymap merely returned.
    QString stored_keymap() { return value(QStringLiteral("SELECT keymap FROM profiles WHERE id=%1").arg(id_)); }

    int id_ = -1;
};

TEST_F(KeymapStore, AProfileWithoutTableGetsOneNamedAfterItsId) {
    LogCapture log;
    const auto contents = store::load_keymap(db_, id_, QString());
    EXPECT_THAT(log.lines(), IsEmpty());
    EXPECT_EQ(contents.table, QStringLiteral("keymap_%1").arg(id_));
    EXPECT_THAT(contents.rows, IsEmpty());
    EXPECT_EQ(stored_keymap(), contents.table);
    EXPECT_TRUE(tables().contains(contents.table));
}

TEST_F(KeymapStore, AStoredNamePointingNowhereIsRebuiltFromTheId) {
    sql(QStringLiteral("UPDATE profiles SET keymap='keymap_999' WHERE id=%1").arg(id_));
    LogCapture log;
    // The first select fails and logs the one line. The table named after the id is then created
    // and recorded, and the second select finds it empty and logs nothing.
    const auto contents = store::load_keymap(db_, id_, QStringLiteral("keymap_999"));
    EXPECT_THAT(log.default_lines(), ElementsAre(debug_line("failed to select profile data")));
    EXPECT_EQ(contents.table, store::keymap_table_name(id_));
    EXPECT_THAT(contents.rows, IsEmpty());
    EXPECT_EQ(stored_keymap(), contents.table);
    // The missing table is not created under its old name; the name from the id takes its place.
    EXPECT_FALSE(tables().contains(QStringLiteral("keymap_999")));
}

TEST_F(KeymapStore, TheSelectRunsAtMostTwice) {
    // Without a profiles table nothing can be created or recorded; every step only logs.
    sql(QStringLiteral("DROP TABLE profiles"));
    sql(QStringLiteral("CREATE TABLE keymap_%1(x INT)").arg(id_)); // exists, but cannot answer the select
    LogCapture log;
    const auto contents = store::load_keymap(db_, id_, QStringLiteral("keymap_%1").arg(id_));
    // The lines follow the steps in order: select, create, record the name, select again. A failed
    // create does not stop the later steps, and the second failed select ends the attempt with no
    // rows instead of starting another round.
    EXPECT_THAT(log.default_lines(),
                ElementsAre(debug_line("failed to select profile data"), debug_line("failed to create keymap table"),
                            debug_line("failed to update profile keymap tab"),
                            debug_line("failed to select profile data")));
    EXPECT_THAT(contents.rows, IsEmpty());
}

TEST_F(KeymapStore, EveryKindOfBindingWritesOnlyItsColumns) {
    const QString table = store::load_keymap(db_, id_, QString()).table;
    LogCapture log;
    ASSERT_TRUE(store::bind_button(db_, table, 1, 0x201, ActionCode::middle_button));
    ASSERT_TRUE(store::bind_path(db_, table, 2, 0x204, ActionCode::run_application,
                                 QStringLiteral("C:/Program Files/it's/Программа.exe")));
    ASSERT_TRUE(store::bind_path(db_, table, 3, 0x207, ActionCode::open_folder, QStringLiteral("D:/Папка 'x'")));
    ASSERT_TRUE(store::bind_macro(db_, table, 4, 0x20C, QStringLiteral("Jump 'n' run")));
    // 0xFFFFFFFF is the largest 32-bit code. Written as a signed number it would be stored as -1
    // instead of 4294967295.
    ASSERT_TRUE(store::bind_text(db_, table, 9, 0xFFFFFFFFu, QStringLiteral("Привет, 'мир'\n\"quoted\"")));
    EXPECT_THAT(log.lines(), IsEmpty());

    // IS NULL is asked in SQL because a QString comparison treats null and empty as equal and
    // would hide a column written as an empty string.
    QSqlQuery raw = sql(
        QStringLiteral("SELECT id,code,action,macro IS NULL,exe IS NULL,txt IS NULL FROM %1 ORDER BY id").arg(table));
    // One expected row, with its members in the order of the selected columns.
    struct Expected {
        int id;
        qlonglong code;
        int action;
        bool macro_null, exe_null, txt_null;
    };
    // The actions are plain numbers because they are what the database holds: renumbering
    // ActionCode would change the meaning of rows already stored, and would fail here. Each row
    // has at most one column that is not null, and the button action has none.
    const Expected expected[] = {{1, 0x201, 3, true, true, true},
                                 {2, 0x204, 6, true, false, true},
                                 {3, 0x207, 7, true, false, true},
                                 {4, 0x20C, 8, false, true, true},
                                 {9, 0xFFFFFFFFLL, 9, true, true, false}};
    for (const Expected& e : expected) {
        // Stops the test if a row is missing, since value() needs the query to stand on a row.
        ASSERT_TRUE(raw.next());
        EXPECT_EQ(raw.value(0).toInt(), e.id);
        // 4294967295 does not fit an int, so the code is read as a 64-bit number.
        EXPECT_EQ(raw.value(1).toLongLong(), e.code) << "codes are stored unsigned";
        EXPECT_EQ(raw.value(2).toInt(), e.action);
        EXPECT_EQ(raw.value(3).toBool(), e.macro_null);
        EXPECT_EQ(raw.value(4).toBool(), e.exe_null);
        EXPECT_EQ(raw.value(5).toBool(), e.txt_null);
    }
    EXPECT_FALSE(raw.next());

    const auto rows = store::load_keymap(db_, id_, table).rows;
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[1].exe, QStringLiteral("C:/Program Files/it's/Программа.exe"));
    EXPECT_EQ(rows[2].exe, QStringLiteral("D:/Папка 'x'"));
    EXPECT_EQ(rows[3].macro, QStringLiteral("Jump 'n' run"));
    EXPECT_EQ(rows[4].txt, QStringLiteral("Привет, 'мир'\n\"quoted\""));
    // binding_values takes the button's id, while rows is indexed by position: button 9 is rows[4]
    // above.
    EXPECT_EQ(store::binding_values(db_, table, 4).macro, QStringLiteral("Jump 'n' run"));
    EXPECT_EQ(store::binding_values(db_, table, 9).txt, QStringLiteral("Привет, 'мир'\n\"quoted\""));
}

TEST_F(KeymapStore, ReplacingARowEmptiesTheColumnsTheNewActionDoesNotUse) {
    const QString table = store::load_keymap(db_, id_, QString()).table;
    ASSERT_TRUE(store::bind_text(db_, table, 5, 0x282, QStringLiteral("old text")));
    // Binding button 5 again replaces its row, so one row is left. If only the macro columns were
    // updated, "old text" would still be there.
    ASSERT_TRUE(store::bind_macro(db_, table, 5, 0x282, QStringLiteral("m")));
    const auto values = store::binding_values(db_, table, 5);
    EXPECT_EQ(values.macro, QStringLiteral("m"));
    EXPECT_TRUE(values.txt.isEmpty());
    const auto rows = store::load_keymap(db_, id_, table).rows;
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].action, ActionCode::macro);
}

TEST_F(KeymapStore, DefaultBehaviourDeletesTheRow) {
    const QString table = store::load_keymap(db_, id_, QString()).table;
    ASSERT_TRUE(store::bind_button(db_, table, 1, 0x201, ActionCode::left_button));
    ASSERT_TRUE(store::bind_button(db_, table, 2, 0x204, ActionCode::right_button));
    ASSERT_TRUE(store::clear_binding(db_, table, 1));
    const auto rows = store::load_keymap(db_, id_, table).rows;
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].id, 2);
    // With the row gone there is no value to read, and the result is a null string.
    EXPECT_TRUE(store::binding_values(db_, table, 1).macro.isNull());
}

TEST_F(KeymapStore, WritesToAMissingTableLogTheKeydataLine) {
    // No table was made for id 77, but the name has the store's own form, so each write gets as
    // far as a statement that fails.
    const QString table = store::keymap_table_name(77);
    LogCapture log;
    EXPECT_FALSE(store::clear_binding(db_, table, 1));
    EXPECT_FALSE(store::bind_button(db_, table, 1, 0x201, ActionCode::left_button));
    EXPECT_FALSE(store::bind_path(db_, table, 1, 0x201, ActionCode::run_application, QStringLiteral("p")));
    EXPECT_FALSE(store::bind_macro(db_, table, 1, 0x201, QStringLiteral("m")));
    EXPECT_FALSE(store::bind_text(db_, table, 1, 0x201, QStringLiteral("t")));
    // Reading from the missing table gives an empty value and adds no line: the five lines below
    // belong to the five writes.
    EXPECT_EQ(store::binding_values(db_, table, 1).exe, QString());
    const auto keydata = debug_line("failed to update keydata");
    EXPECT_THAT(log.default_lines(), ElementsAre(keydata, keydata, keydata, keydata, keydata));
}

} // namespace
