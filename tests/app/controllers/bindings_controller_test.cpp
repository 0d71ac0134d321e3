// What the window asks before a binding is written, for every action and every state of the selected key, and
// the panel's items, which must lead back to the row they were made for.
#include "app/controllers/bindings_controller.h"
#include "app/controllers/macros_controller.h"
#include "app/store/gesture_store.h"
#include "app/store/keymap_store.h"
#include "app/store/macro_store.h"
#include "app/store/profile_store.h"
#include "tests/app/store/store_fixture.h"

#include <functional>

namespace {

using namespace quillet;
using controllers::BindingQuestion;
using controllers::BindingsController;
using Kind = BindingQuestion::Kind;

class BindingsControllerTest : public test_support::StoreTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StoreTest::SetUp());
        profile = store::add_profile(db_, QStringLiteral("Home"), QString());
        keymap = store::load_keymap(db_, profile, QString()).table;
        // Key 2's keyx line has no code.
        bindings.shown().set_keys({{0, 0, 519, QStringLiteral("Middle")}, {0, 0, 0, QStringLiteral("No code")}});
    }

    // Shows the profile as stored and selects `key`.
    void select(int key) {
        QVector<store::KeymapRow> rows;
        ASSERT_TRUE(store::read_keymap(db_, keymap, rows));
        QVector<store::GestureRow> gestures;
        ASSERT_TRUE(store::read_gestures(db_, profile, gestures));
        bindings.shown().show_profile(keymap, rows, profile, gestures);
        bindings.shown().press_key(key);
    }

    int profile = -1;
    QString keymap;
    controllers::MacrosController macros{db_};
    BindingsController bindings{db_, macros.list()};
};

TEST_F(BindingsControllerTest, EachActionAsksForWhatItNeeds) {
    ASSERT_TRUE(store::bind_path(db_, keymap, 1, 519, ActionCode::open_folder, QStringLiteral("/srv/share")));
    select(1);
    struct Case {
        ActionCode action;
        Kind kind;
        const char* current;
    };
    const Case cases[] = {
        {ActionCode::default_behavior, Kind::write, ""},
        {ActionCode::left_button, Kind::write, ""},
        {ActionCode::back, Kind::write, ""},
        // The key opens a folder: the program chooser does not start from it.
        {ActionCode::run_application, Kind::program, ""},
        {ActionCode::open_folder, Kind::folder, ""},
        {ActionCode::macro, Kind::no_macros, ""},
        {ActionCode::paste_text, Kind::text, ""},
        {ActionCode::keyboard_shortcut, Kind::shortcut, ""},
        // "Home" is the only profile: a layer or a switch has none to name.
        {ActionCode::shift_while_held, Kind::no_profiles, ""},
        {ActionCode::switch_profile, Kind::no_profiles, ""},
        {ActionCode::pause_bindings, Kind::write, ""},
        // A code no action has, as a stored row may hold.
        {static_cast<ActionCode>(14), Kind::none, ""},
    };
    for (const Case& c : cases) {
        const BindingQuestion question = bindings.question(c.action);
        EXPECT_EQ(question.kind, c.kind) << static_cast<int>(c.action);
        EXPECT_EQ(question.current, QString::fromUtf8(c.current)) << static_cast<int>(c.action);
    }

    // What the key is bound to now is where the next question starts.
    ASSERT_EQ(bindings.apply(ActionCode::run_application, QStringLiteral("/usr/bin/xterm")),
              BindingsController::Write::written);
    select(1);
    EXPECT_EQ(bindings.question(ActionCode::run_application).current, QStringLiteral("/usr/bin/xterm"));
    ASSERT_EQ(bindings.apply(ActionCode::paste_text, QStringLiteral("hello")), BindingsController::Write::written);
    select(1);
    EXPECT_EQ(bindings.question(ActionCode::paste_text).current, QStringLiteral("hello"));
    EXPECT_TRUE(bindings.question(ActionCode::run_application).current.isEmpty());
}

TEST_F(BindingsControllerTest, NothingIsAskedOrWrittenWithoutAKeyToBind) {
    struct Case {
        const char* what;
        int key;
        bool profile_shown;
    };
    const Case cases[] = {{"no key selected", 0, true}, {"a key without a code", 2, true}, {"no profile", 1, false}};
    for (const Case& c : cases) {
        select(c.key);
        if (!c.profile_shown) {
            bindings.shown().show_nothing();
        }
        for (const ActionCode action : {ActionCode::default_behavior, ActionCode::macro, ActionCode::paste_text}) {
            EXPECT_EQ(bindings.question(action).kind, Kind::none) << c.what;
            EXPECT_EQ(bindings.apply(action, QStringLiteral("x")), BindingsController::Write::skipped) << c.what;
        }
        EXPECT_EQ(bindings.apply_macro(0), BindingsController::Write::skipped) << c.what;
    }
}

TEST_F(BindingsControllerTest, PanelItemsLeadBackToTheirActionsAndMacros) {
    ASSERT_GE(store::add_macro(db_, QStringLiteral("jump")), 0);
    ASSERT_GE(store::add_macro(db_, QStringLiteral("wave")), 0);
    macros.reload(-1);
    ASSERT_TRUE(store::bind_macro(db_, keymap, 1, 519, QStringLiteral("wave")));
    select(1);

    const QVector<controllers::PanelRow> rows = bindings.action_rows(1);
    ASSERT_EQ(rows.size(), 14);
    for (int i = 0; i < rows.size(); ++i) {
        const BindingsController::PanelChoice choice = BindingsController::choice(rows[i].item);
        ASSERT_TRUE(choice.action.has_value()) << i;
        EXPECT_EQ(static_cast<int>(*choice.action), i);
        EXPECT_EQ(rows[i].marked, *choice.action == ActionCode::macro) << i;
        // The bound row keeps its own text and names the macro it plays.
        EXPECT_EQ(rows[i].text,
                  rows[i].marked ? QStringLiteral("Macro: wave") : BindingsController::action_name(*choice.action))
            << i;
    }

    const BindingQuestion question = bindings.question(ActionCode::macro);
    ASSERT_EQ(question.kind, Kind::macro);
    ASSERT_EQ(question.rows.size(), 2);
    EXPECT_EQ(question.rows[0].text, QStringLiteral("jump"));
    EXPECT_FALSE(question.rows[0].marked);
    EXPECT_EQ(question.rows[1].text, QStringLiteral("wave"));
    EXPECT_TRUE(question.rows[1].marked);
    const BindingsController::PanelChoice chosen = BindingsController::choice(question.rows[0].item);
    EXPECT_FALSE(chosen.action.has_value());
    ASSERT_EQ(chosen.macro_row, 0);
    EXPECT_EQ(bindings.apply_macro(chosen.macro_row), BindingsController::Write::written);
    EXPECT_EQ(store::binding_values(db_, keymap, 1).macro, QStringLiteral("jump"));
}

TEST_F(BindingsControllerTest, AGestureAsksAboutWhatItDoesAndIsWrittenToTheGesturesTable) {
    ASSERT_TRUE(store::bind_program(db_, keymap, 1, 519, QStringLiteral("/usr/bin/click"), QStringLiteral("-c")));
    store::GestureRow hold;
    hold.profile = profile;
    hold.key = 1;
    hold.gesture = static_cast<int>(store::GestureKind::hold);
    hold.code = 519;
    hold.action = ActionCode::run_application;
    hold.exe = QStringLiteral("/usr/bin/hold");
    hold.args = QStringLiteral("-h");
    ASSERT_TRUE(store::set_gesture(db_, hold));
    select(1);

    // Each gesture's question starts from what that gesture does.
    EXPECT_EQ(bindings.question(ActionCode::run_application).current, QStringLiteral("/usr/bin/click"));
    bindings.choose_gesture(window_model::Gesture::hold);
    BindingQuestion question = bindings.question(ActionCode::run_application);
    EXPECT_EQ(question.current, QStringLiteral("/usr/bin/hold"));
    EXPECT_EQ(question.arguments, QStringLiteral("-h"));
    bindings.choose_gesture(window_model::Gesture::double_click);
    EXPECT_TRUE(bindings.question(ActionCode::run_application).current.isEmpty());

    // A double click is written beside the hold, the click stays where it was.
    ASSERT_EQ(bindings.apply_shortcut(0x50014), BindingsController::Write::written);
    EXPECT_EQ(bindings.apply_shortcut(0x1000014), BindingsController::Write::skipped);
    QVector<store::GestureRow> rows;
    ASSERT_TRUE(store::read_gestures(db_, profile, rows));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].gesture, static_cast<int>(store::GestureKind::double_click));
    EXPECT_EQ(rows[1].action, ActionCode::keyboard_shortcut);
    EXPECT_EQ(rows[1].keys, 0x50014u);
    EXPECT_EQ(store::binding_values(db_, keymap, 1).exe, QStringLiteral("/usr/bin/click"));
    select(1);
    EXPECT_EQ(bindings.marker_tip(1), QStringLiteral("Middle\nClick: Run application: /usr/bin/click -c\n"
                                                     "Hold: Run application: /usr/bin/hold -h\n"
                                                     "Double click: Shortcut Ctrl+Shift+T"));
}

TEST_F(BindingsControllerTest, ALayerOrSwitchNamesOneOfTheOfferedProfiles) {
    const int game = store::add_profile(db_, QStringLiteral("Game"), QStringLiteral("game.exe"));
    const int alpha = store::add_profile(db_, QStringLiteral("alpha"), QString());
    select(1);
    // Nothing was offered yet.
    EXPECT_EQ(bindings.apply_profile(0), BindingsController::Write::skipped);

    BindingQuestion question = bindings.question(ActionCode::switch_profile);
    ASSERT_EQ(question.kind, Kind::profile);
    // In the selector's order, without the shown profile.
    ASSERT_EQ(question.rows.size(), 2);
    EXPECT_EQ(question.rows[0].text, QStringLiteral("alpha"));
    EXPECT_EQ(question.rows[1].text, QStringLiteral("Game"));
    const BindingsController::PanelChoice second = BindingsController::choice(question.rows[1].item);
    EXPECT_FALSE(second.action.has_value());
    EXPECT_EQ(second.macro_row, -1);
    ASSERT_EQ(second.profile_row, 1);
    EXPECT_EQ(bindings.apply_profile(2), BindingsController::Write::skipped);
    ASSERT_EQ(bindings.apply_profile(second.profile_row), BindingsController::Write::written);
    store::BindingValues values = store::binding_values(db_, keymap, 1);
    EXPECT_EQ(values.target, game);
    select(1);
    EXPECT_EQ(bindings.action_rows(1)[12].text, QStringLiteral("Switch to profile Game"));

    // The layer's own question marks nothing: the key switches, it does not shift.
    question = bindings.question(ActionCode::shift_while_held);
    EXPECT_FALSE(question.rows[0].marked || question.rows[1].marked);
    ASSERT_EQ(bindings.apply_profile(0), BindingsController::Write::written);
    values = store::binding_values(db_, keymap, 1);
    EXPECT_EQ(values.target, alpha);
    select(1);
    EXPECT_EQ(bindings.shown().action(1), ActionCode::shift_while_held);
}

TEST_F(BindingsControllerTest, ThresholdsAreWrittenOnlyWhenChangedAndInRange) {
    store::GestureTimes times = bindings.gesture_times();
    EXPECT_EQ(times.hold_ms, 400u);
    EXPECT_EQ(times.double_ms, 250u);
    EXPECT_EQ(bindings.save_gesture_times(times), BindingsController::Write::skipped);
    EXPECT_FALSE(tables().contains(QStringLiteral("options")));
    times.hold_ms = 5001;
    EXPECT_EQ(bindings.save_gesture_times(times), BindingsController::Write::failed);
    times.hold_ms = 700;
    EXPECT_EQ(bindings.save_gesture_times(times), BindingsController::Write::written);
    EXPECT_EQ(bindings.gesture_times().hold_ms, 700u);
}

TEST_F(BindingsControllerTest, AWheelNotchKeepsToItsClick) {
    // Every wheel code: forward, backward and both sideways.
    for (const uint32_t code : {0x282u, 0x292u, 0x286u, 0x296u}) {
        bindings.shown().set_keys({{0, 0, code, QStringLiteral("Wheel")}});
        select(1);
        bindings.choose_gesture(window_model::Gesture::double_click);
        EXPECT_EQ(bindings.shown().gesture(), window_model::Gesture::click) << code;
        const QVector<controllers::GestureTab> tabs = bindings.gesture_tabs();
        EXPECT_TRUE(tabs[0].offered) << code;
        EXPECT_FALSE(tabs[1].offered || tabs[2].offered) << code;
    }
    // A button next to it (the side button 0x20C) offers all three.
    bindings.shown().set_keys({{0, 0, 0x20C, QStringLiteral("Side")}});
    select(1);
    bindings.choose_gesture(window_model::Gesture::hold);
    EXPECT_EQ(bindings.shown().gesture(), window_model::Gesture::hold);
}

TEST_F(BindingsControllerTest, TheBoundRowAndTheMarkerNameWhatTheButtonDoes) {
    ASSERT_GE(store::add_macro(db_, QStringLiteral("Copy line")), 0);
    macros.reload(-1);
    struct Case {
        const char* what;
        std::function<bool()> bind;
        ActionCode action;
        const char* row;
        const char* tip;
    };
    const Case cases[] = {
        {"a program",
         [&] {
             return store::bind_path(db_, keymap, 1, 519, ActionCode::run_application,
                                     QStringLiteral("/usr/bin/xterm"));
         },
         ActionCode::run_application, "Run application: xterm", "Middle\nRun application: /usr/bin/xterm"},
        {"a program with arguments",
         [&] {
             return store::bind_program(db_, keymap, 1, 519, QStringLiteral("/usr/bin/xterm"),
                                        QStringLiteral("-e top"));
         },
         ActionCode::run_application, "Run application: xterm", "Middle\nRun application: /usr/bin/xterm -e top"},
        {"a folder",
         [&] {
             return store::bind_path(db_, keymap, 1, 519, ActionCode::open_folder,
                                     QStringLiteral("/home/me/Мои файлы"));
         },
         ActionCode::open_folder, "Open folder: Мои файлы", "Middle\nOpen folder: /home/me/Мои файлы"},
        {"a macro", [&] { return store::bind_macro(db_, keymap, 1, 519, QStringLiteral("Copy line")); },
         ActionCode::macro, "Macro: Copy line", "Middle\nMacro: Copy line"},
        {"a text",
         [&] { return store::bind_text(db_, keymap, 1, 519, QStringLiteral("Best regards,\nyour friend Ann")); },
         ActionCode::paste_text, "Paste text: Best regards, your…",
         "Middle\nPaste text: Best regards, your friend Ann"},
        {"a button", [&] { return store::bind_button(db_, keymap, 1, 519, ActionCode::back); }, ActionCode::back,
         "Back", "Middle\nBack"},
        {"nothing", [&] { return store::clear_binding(db_, keymap, 1); }, ActionCode::default_behavior,
         "Default behavior", "Middle"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.bind()) << c.what;
        select(1);
        const QVector<controllers::PanelRow> rows = bindings.action_rows(1);
        ASSERT_EQ(rows.size(), 14);
        const controllers::PanelRow& row = rows[static_cast<int>(c.action)];
        EXPECT_TRUE(row.marked) << c.what;
        EXPECT_EQ(row.text.toStdString(), c.row) << c.what;
        EXPECT_EQ(bindings.marker_tip(1).toStdString(), c.tip) << c.what;
        for (const controllers::PanelRow& other : rows) {
            if (!other.marked) {
                EXPECT_TRUE(other.tooltip.isEmpty()) << c.what;
            }
        }
    }
}

TEST(FirstWords, CutsAfterAWordAndKeepsOneLine) {
    struct Case {
        const char* text;
        int max;
        const char* words;
    };
    const Case cases[] = {
        {"short", 18, "short"},
        {"Best regards,\nyour friend", 18, "Best regards, your…"},
        {"Best regards,\nyour friend", 16, "Best regards,…"},
        {"  spaced   out  ", 18, "spaced out"},
        {"Averyveryverylongword", 10, "Averyveryv…"},
        {"Привет, как твои дела сегодня", 18, "Привет, как твои…"},
        {"", 18, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BindingsController::first_words(QString::fromUtf8(c.text), c.max).toStdString(), c.words) << c.text;
    }
}

} // namespace
