// The buttons page's rules for the shown profile, without the page.
#include "app/window_model/shown_bindings.h"

#include <gtest/gtest.h>

namespace {

using quillet::ActionCode;
using quillet::models::ModelKey;
using quillet::store::KeymapRow;
using quillet::window_model::Gesture;
using quillet::window_model::ShownBindings;

QVector<ModelKey> keys(int count) {
    QVector<ModelKey> result;
    for (int k = 0; k < count; ++k) {
        // The loop counts from 0 but keys are numbered from 1: key 1 is named "Key 1" and has code
        // 513, key 2 has 514. The target test below relies on the 513.
        result.append(ModelKey{10 * k, 0, 513u + static_cast<uint32_t>(k), QStringLiteral("Key %1").arg(k + 1)});
    }
    return result;
}

// A row as stored: any code may stand in its action column.
KeymapRow row(int key, int stored_action) {
    KeymapRow r;
    r.id = key;
    // The cast lets a test store a number without regard to the enumerators, the way an integer
    // column could hold it.
    r.action = static_cast<ActionCode>(stored_action);
    return r;
}

// Twelve keys are given and nine kept. Key numbers run from 1 to 9, so 0 is no key and can stand
// for "none selected" elsewhere.
TEST(ShownBindings, OnlyTheFirstNineKeysGetMarkers) {
    ShownBindings shown;
    shown.set_keys(keys(12));
    EXPECT_EQ(shown.key_count(), 9);
    EXPECT_TRUE(shown.has_key(9));
    EXPECT_FALSE(shown.has_key(10));
    EXPECT_FALSE(shown.has_key(0));
    EXPECT_EQ(shown.model_key(9).name, QStringLiteral("Key 9"));
}

TEST(ShownBindings, RowsBindOnlyKeysOfTheModelWithAnAction) {
    ShownBindings shown;
    shown.set_keys(keys(3));
    // The model has keys 1 to 3, so the rows for 7, 0 and -1 must be skipped and not used as an
    // index. Action 0 for key 3 is the default behavior and binds nothing. The order of the rows
    // does not matter: key 1 comes last and is still bound.
    shown.show_profile(QStringLiteral("keymap_1"), {row(2, 3), row(7, 1), row(0, 1), row(3, 0), row(-1, 2), row(1, 9)});
    EXPECT_EQ(shown.action(1), ActionCode::paste_text);
    EXPECT_EQ(shown.action(2), ActionCode::middle_button);
    EXPECT_EQ(shown.action(3), ActionCode::default_behavior);
    // Asking for a key outside the model is allowed and gives the default behavior.
    EXPECT_EQ(shown.action(7), ActionCode::default_behavior);
    EXPECT_EQ(shown.table(), QStringLiteral("keymap_1"));

    // Another profile starts from nothing bound; with none shown nothing is bound and there is no table.
    shown.show_profile(QStringLiteral("keymap_2"), {row(3, 5)});
    // Key 1 had paste_text in the first profile. If show_profile() only laid the new rows over the
    // old ones, that binding would still be there.
    EXPECT_EQ(shown.action(1), ActionCode::default_behavior);
    EXPECT_EQ(shown.action(3), ActionCode::back);
    shown.show_nothing();
    EXPECT_EQ(shown.action(3), ActionCode::default_behavior);
    EXPECT_TRUE(shown.table().isEmpty());
}

TEST(ShownBindings, APressOpensThePanelAndASecondOnTheSameKeyClosesIt) {
    ShownBindings shown;
    shown.set_keys(keys(3));
    shown.show_profile(QStringLiteral("keymap_1"), {});
    struct Step {
        int key;
        bool open;
        int selected;
    };
    // The steps run on one object, each from the state the last one left. Pressing 3 while 1 is
    // open moves the panel over without closing it first; only a repeat of the open key closes it
    // and sets the selection back to 0.
    const Step steps[] = {{2, true, 2}, {2, false, 0}, {1, true, 1}, {3, true, 3}, {3, false, 0}};
    for (const Step& step : steps) {
        EXPECT_EQ(shown.press_key(step.key), step.open) << step.key;
        EXPECT_EQ(shown.selected_key(), step.selected) << step.key;
    }
    // Showing a profile closes the panel.
    shown.press_key(1);
    // The same table is shown again, so the panel closes on each showing and not just on a change
    // of profile.
    shown.show_profile(QStringLiteral("keymap_1"), {});
    EXPECT_EQ(shown.selected_key(), 0);
}

TEST(ShownBindings, ABindingNeedsASelectedKeyWithACodeAndAKeymapTable) {
    QVector<ModelKey> model = keys(2);
    model[1].code = 0; // a keyx line without a code
    struct Case {
        const char* what;
        const char* table;
        int pressed; // 0: none
        bool target;
    };
    // A target needs all three parts at once: a selected key, a code for it and a table. Key 5 is
    // pressed although the model has two keys, and that press must not lead to a binding.
    const Case cases[] = {
        {"a key with a code", "keymap_4", 1, true},     {"no key selected", "keymap_4", 0, false},
        {"a key without a code", "keymap_4", 2, false}, {"a key beyond the model", "keymap_4", 5, false},
        {"no profile shown", nullptr, 1, false},
    };
    for (const Case& c : cases) {
        ShownBindings shown;
        shown.set_keys(model);
        // A null table stands for no profile: show_profile() is never called, while the key is
        // still pressed. This shows that a selected key alone is not enough.
        if (c.table != nullptr) {
            shown.show_profile(QString::fromLatin1(c.table), {});
        }
        if (c.pressed != 0) {
            shown.press_key(c.pressed);
        }
        const auto target = shown.target();
        ASSERT_EQ(target.has_value(), c.target) << c.what;
        // Only the first case gets here, so the expected table, key and code can be fixed values.
        if (target) {
            EXPECT_EQ(target->table, QStringLiteral("keymap_4"));
            EXPECT_EQ(target->key, 1);
            EXPECT_EQ(target->code, 513u);
        }
    }
}

TEST(ShownBindings, EachGestureOfAKeyIsShownApartAndBindsInItsOwnPlace) {
    ShownBindings shown;
    shown.set_keys(keys(3));
    QVector<quillet::store::GestureRow> gestures(4);
    gestures[0].key = 1;
    gestures[0].gesture = 1;
    gestures[0].action = ActionCode::pause_bindings;
    gestures[1].key = 2;
    gestures[1].gesture = 2;
    gestures[1].action = ActionCode::keyboard_shortcut;
    gestures[1].keys = 0x50014;
    // A gesture the store does not know, and one without an action, bind nothing.
    gestures[2].key = 3;
    // Key 3 gets two rows that must both be ignored: gesture 0 has an action but is not a stored
    // gesture, and the other row is a valid hold whose action was never set. Later checks expect
    // the key to be unbound.
    gestures[2].gesture = 0;
    gestures[2].action = ActionCode::left_button;
    gestures[3].key = 3;
    gestures[3].gesture = 1;
    // Clicks come from the keymap rows and the other gestures from their own list, with 7 as the
    // profile's id. Key 1 has both, and the hold must not replace its click action.
    shown.show_profile(QStringLiteral("keymap_7"), {row(1, 2)}, 7, gestures);

    EXPECT_EQ(shown.action(1), ActionCode::right_button);
    EXPECT_EQ(shown.bound(1, Gesture::hold).action, ActionCode::pause_bindings);
    EXPECT_EQ(shown.bound(2, Gesture::double_click).keys, 0x50014u);
    // Key 2 has a double click but no click action. action() looks at the click alone and reports
    // the default, so is_bound() is the one to ask whether the key does anything at all.
    EXPECT_EQ(shown.action(2), ActionCode::default_behavior);
    EXPECT_TRUE(shown.is_bound(2));
    EXPECT_TRUE(shown.has_gestures(2));
    EXPECT_FALSE(shown.has_gestures(3));
    EXPECT_FALSE(shown.is_bound(3));

    // A press opens the panel on the click; the gesture chosen there decides where the binding goes.
    shown.press_key(2);
    // The choice has to follow the press, since a press sets the gesture back to click. Pressing
    // key 1 afterwards shows this: the double click chosen for key 2 is not carried over.
    shown.choose_gesture(Gesture::double_click);
    auto target = shown.target();
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(target->gesture, Gesture::double_click);
    EXPECT_EQ(target->profile, 7);
    shown.press_key(1);
    EXPECT_EQ(shown.gesture(), Gesture::click);
    // A profile shown without its id takes clicks only: a gesture is stored under the id.
    shown.show_profile(QStringLiteral("keymap_7"), {});
    shown.press_key(1);
    // The same key has a target for its click and loses it once hold is chosen, so target() has to
    // be asked again after each change of gesture.
    EXPECT_TRUE(shown.target().has_value());
    shown.choose_gesture(Gesture::hold);
    EXPECT_FALSE(shown.target().has_value());
}

} // namespace
