// The newer stored values: the keymap row's argument line, shortcut and target profile, the gestures table, the
// thresholds, and a deleted profile taking with it whatever names it.

#include "app/store/gesture_store.h"
#include "app/store/keymap_store.h"
#include "app/store/options_store.h"
#include "app/store/profile_store.h"

#include "tests/app/store/store_fixture.h"

namespace {

using namespace quillet::store;
using quillet::ActionCode;
using quillet::test_support::StoreTest;

// Builds a row with the fields these tests share. Whatever else GestureRow holds, such as macro,
// keys or target, keeps its default until the test sets it. The code is 524 for every key, so rows
// are told apart by profile, key and gesture, not by code.
GestureRow gesture(int profile, int key, GestureKind kind, ActionCode action) {
    GestureRow row;
    row.profile = profile;
    row.key = key;
    row.gesture = static_cast<int>(kind);
    row.code = 524;
    row.action = action;
    return row;
}

class NewerValues : public StoreTest {
protected:
    void SetUp() override {
        // The base fixture goes first, because the calls below already use its db_.
        StoreTest::SetUp();
        home = add_profile(db_, QStringLiteral("Home"), QString());
        game = add_profile(db_, QStringLiteral("Game"), QStringLiteral("game.exe"));
        // An empty table name makes load_keymap create the profile's table and return its name,
        // which the bind calls below need.
        home_table = load_keymap(db_, home, QString()).table;
        game_table = load_keymap(db_, game, QString()).table;
    }

    int home = 0;
    int game = 0;
    QString home_table;
    QString game_table;
};

TEST_F(NewerValues, KeymapRowsKeepArgumentLineShortcutAndTarget) {
    // The argument line holds an apostrophe and double quotes, so a value put into the SQL
    // unescaped would break the statement or come back changed.
    ASSERT_TRUE(bind_program(db_, home_table, 1, 524, QStringLiteral("/opt/app"), QStringLiteral("--it's \"a b\"")));
    ASSERT_TRUE(bind_shortcut(db_, home_table, 2, 525, 0x450014));
    // The profile's id is kept in the row itself and read back as target, apart from exe, args and
    // keys.
    ASSERT_TRUE(bind_profile_action(db_, home_table, 3, 519, ActionCode::shift_while_held, game));
    ASSERT_TRUE(bind_button(db_, home_table, 4, 642, ActionCode::pause_bindings));
    QVector<KeymapRow> rows;
    ASSERT_TRUE(read_keymap(db_, home_table, rows));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].action, ActionCode::run_application);
    EXPECT_EQ(rows[0].exe, QStringLiteral("/opt/app"));
    EXPECT_EQ(rows[0].args, QStringLiteral("--it's \"a b\""));
    EXPECT_EQ(rows[1].action, ActionCode::keyboard_shortcut);
    EXPECT_EQ(rows[1].keys, 0x450014u);
    EXPECT_EQ(rows[2].action, ActionCode::shift_while_held);
    EXPECT_EQ(rows[2].target, game);
    EXPECT_EQ(rows[3].action, ActionCode::pause_bindings);
    EXPECT_EQ(binding_values(db_, home_table, 1).args, QStringLiteral("--it's \"a b\""));

    // Another action replaces the whole row: the program's argument line does not linger.
    ASSERT_TRUE(bind_path(db_, home_table, 1, 524, ActionCode::run_application, QStringLiteral("/opt/other")));
    // QString() equals both a null and an empty string, so this holds whichever of the two an
    // unused column gives.
    EXPECT_EQ(binding_values(db_, home_table, 1).args, QString());
}

TEST_F(NewerValues, GesturesAreStoredOncePerKeyAndGesture) {
    GestureRow hold = gesture(home, 1, GestureKind::hold, ActionCode::macro);
    hold.macro = QStringLiteral("it's a macro");
    ASSERT_TRUE(set_gesture(db_, hold));
    ASSERT_TRUE(set_gesture(db_, gesture(home, 1, GestureKind::double_click, ActionCode::paste_text)));
    // Same profile, key and gesture as the first row, so this write replaces it: three accepted
    // writes for home leave two rows. The macro name must go with the old action, which the empty
    // macro below confirms.
    GestureRow again = gesture(home, 1, GestureKind::hold, ActionCode::keyboard_shortcut);
    again.keys = 0x1002E;
    ASSERT_TRUE(set_gesture(db_, again));
    // The same key and gesture under another profile is a separate row. It must neither replace
    // home's nor appear when home is read.
    ASSERT_TRUE(set_gesture(db_, gesture(game, 1, GestureKind::hold, ActionCode::pause_bindings)));
    EXPECT_FALSE(set_gesture(db_, gesture(home, 2, static_cast<GestureKind>(0), ActionCode::macro)))
        << "a click is a keymap row";

    QVector<GestureRow> rows;
    ASSERT_TRUE(read_gestures(db_, home, rows));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].gesture, static_cast<int>(GestureKind::hold));
    EXPECT_EQ(rows[0].action, ActionCode::keyboard_shortcut);
    EXPECT_EQ(rows[0].keys, 0x1002Eu);
    EXPECT_EQ(rows[0].macro, QString());
    EXPECT_EQ(rows[1].gesture, static_cast<int>(GestureKind::double_click));

    // Action 0 is the button's own job: nothing stored.
    ASSERT_TRUE(set_gesture(db_, gesture(home, 1, GestureKind::double_click, ActionCode::default_behavior)));
    // The vector still holds two rows from the last read. One row afterwards shows both that the
    // double click was deleted and that read_gestures replaces the contents instead of appending.
    ASSERT_TRUE(read_gestures(db_, home, rows));
    EXPECT_EQ(rows.size(), 1);

    // A row stored twice by hand: the first one counts.
    sql(QStringLiteral("INSERT INTO gestures(profile,key,gesture,code,action) VALUES(%1,1,1,524,9)").arg(home));
    ASSERT_TRUE(read_gestures(db_, home, rows));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].action, ActionCode::keyboard_shortcut);
}

TEST_F(NewerValues, ThresholdsReadTheirDefaultUnlessStoredInRange) {
    GestureTimes times;
    // No threshold has been written yet, and the read still succeeds, giving 400 and 250.
    ASSERT_TRUE(read_gesture_times(db_, times));
    EXPECT_EQ(times.hold_ms, 400u);
    EXPECT_EQ(times.double_ms, 250u);
    ASSERT_TRUE(write_gesture_times(db_, {700, 180}));
    ASSERT_TRUE(read_gesture_times(db_, times));
    EXPECT_EQ(times.hold_ms, 700u);
    EXPECT_EQ(times.double_ms, 180u);
    // 180 was accepted just above, so it is the hold time of 20 that makes the whole write fail.
    EXPECT_FALSE(write_gesture_times(db_, {20, 180}));
    // UPDATE changes only rows that exist, so this relies on the earlier write of 700 and 180. One
    // value becomes text and the other a number out of range; both fall back to their defaults,
    // and the read still returns true.
    sql(QStringLiteral("UPDATE options SET value='soon' WHERE id=1"));
    sql(QStringLiteral("UPDATE options SET value=999999 WHERE id=2"));
    ASSERT_TRUE(read_gesture_times(db_, times));
    EXPECT_EQ(times.hold_ms, 400u);
    EXPECT_EQ(times.double_ms, 250u);
}

TEST_F(NewerValues, ADeletedProfileTakesItsGesturesAndEveryButtonNamingIt) {
    // Buttons 1 and 2 name game through two different actions, button 3 names its own profile and
    // button 4 names none. Only the first two may go when game is deleted.
    ASSERT_TRUE(bind_profile_action(db_, home_table, 1, 524, ActionCode::shift_while_held, game));
    ASSERT_TRUE(bind_profile_action(db_, home_table, 2, 525, ActionCode::switch_profile, game));
    ASSERT_TRUE(bind_profile_action(db_, home_table, 3, 519, ActionCode::switch_profile, home));
    ASSERT_TRUE(bind_button(db_, home_table, 4, 642, ActionCode::left_button));
    GestureRow names_game = gesture(home, 4, GestureKind::hold, ActionCode::switch_profile);
    names_game.target = game;
    ASSERT_TRUE(set_gesture(db_, names_game));
    ASSERT_TRUE(set_gesture(db_, gesture(home, 4, GestureKind::double_click, ActionCode::pause_bindings)));
    ASSERT_TRUE(set_gesture(db_, gesture(game, 1, GestureKind::hold, ActionCode::pause_bindings)));
    GestureRow game_names_itself = gesture(game, 2, GestureKind::double_click, ActionCode::shift_while_held);
    game_names_itself.target = game;
    ASSERT_TRUE(set_gesture(db_, game_names_itself));

    // What the delete question counts: the other profiles' bindings naming it, not its own, which go with it.
    EXPECT_EQ(count_bindings_naming(db_, game), 3);
    // The 3 above is made up of home's buttons 1 and 2 and its hold on button 4; game's gesture
    // naming itself is left out. By the same rule home counts 0, since only its own button 3 names
    // it.
    EXPECT_EQ(count_bindings_naming(db_, home), 0);
    ASSERT_TRUE(delete_profile(db_, game, game_table));
    EXPECT_EQ(count_bindings_naming(db_, game), 0);
    QVector<KeymapRow> rows;
    ASSERT_TRUE(read_keymap(db_, home_table, rows));
    ASSERT_EQ(rows.size(), 2);
    // The rows naming game are removed whole rather than left with an empty target, and the others
    // keep their ids.
    EXPECT_EQ(rows[0].id, 3);
    EXPECT_EQ(rows[1].id, 4);
    QVector<GestureRow> left;
    ASSERT_TRUE(read_gestures(db_, home, left));
    // Button 4 loses only the hold that named game; its double click stays, because gestures are
    // removed one by one and not by button.
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].action, ActionCode::pause_bindings);
    ASSERT_TRUE(read_gestures(db_, game, left));
    EXPECT_TRUE(left.isEmpty());
    EXPECT_FALSE(tables().contains(game_table));
}

TEST_F(NewerValues, AProfileThatCannotBeDeletedKeepsEverything) {
    ASSERT_TRUE(bind_profile_action(db_, home_table, 1, 524, ActionCode::shift_while_held, game));
    // SQLite fires a delete trigger once for each row deleted, so game needs at least one gesture.
    // Without it the trigger below would never run and the profile could be deleted.
    ASSERT_TRUE(set_gesture(db_, gesture(game, 1, GestureKind::hold, ActionCode::pause_bindings)));
    // Its gestures cannot go after the row and the naming bindings went: all come back.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON gestures BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_FALSE(delete_profile(db_, game, game_table));
    // The table, the profile row, home's binding and the gesture are each checked, since a partial
    // undo could bring back some and lose others.
    EXPECT_TRUE(tables().contains(game_table));
    EXPECT_EQ(profile_id_by_name(db_, QStringLiteral("Game")), game);
    QVector<KeymapRow> rows;
    ASSERT_TRUE(read_keymap(db_, home_table, rows));
    EXPECT_EQ(rows.size(), 1);
    QVector<GestureRow> gestures;
    ASSERT_TRUE(read_gestures(db_, game, gestures));
    EXPECT_EQ(gestures.size(), 1);
}

} // namespace
