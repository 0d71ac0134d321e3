// What the window asks before a binding is written, for every action and every state of the selected key, and
// the panel's items, which must lead back to the row they were made for.
#include "app/controllers/bindings_controller.h"
#include "app/controllers/macros_controller.h"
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
        const int id = store::add_profile(db_, QStringLiteral("Home"), QString());
        keymap = store::load_keymap(db_, id, QString()).table;
        // Key 2's keyx line has no code.
        bindings.shown().set_keys({{0, 0, 519, QStringLiteral("Middle")}, {0, 0, 0, QStringLiteral("No code")}});
    }

    // Shows the profile as stored and selects `key`.
    void select(int key) {
        QVector<store::KeymapRow> rows;
        ASSERT_TRUE(store::read_keymap(db_, keymap, rows));
        bindings.shown().show_profile(keymap, rows);
        bindings.shown().press_key(key);
    }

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
        // A code no action has, as a stored row may hold.
        {static_cast<ActionCode>(10), Kind::none, ""},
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
    ASSERT_EQ(rows.size(), 10);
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
        ASSERT_EQ(rows.size(), 10);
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
