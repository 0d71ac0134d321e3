/*
 * Builds the engine's configuration from a real database and checks the linked block that comes
 * out. Each test stores profiles, keymaps and macros through the store functions, or by plain SQL
 * where it wants values those functions would not write, then builds and walks the block. The
 * block is lists inside lists: profiles, their bindings, and the steps of a binding's macro.
 * Helpers turn these into vectors and strings that can be compared. The fixture owns one block and
 * frees it before the next build and at the end of the test, so what a test holds from the block
 * lasts only until then.
 */
#include "app/builder/engine_config_builder.h"
#include "app/store/gesture_store.h"
#include "app/store/keymap_store.h"
#include "app/store/macro_data_store.h"
#include "app/store/macro_store.h"
#include "app/store/options_store.h"
#include "app/store/profile_store.h"
#include "common/action_codes.h"

#include "tests/app/store/store_fixture.h"

#include <cstring>
#include <tuple>
#include <vector>

namespace {

using namespace quillet;
using quillet::test_support::LogCapture;
using ::testing::IsEmpty;

// Reads up to the first zero unit, so it depends on the builder having ended the field with one.
QString utf16(const char16_t* field) { return QString::fromUtf16(field); }

// The text field is an array of bytes that a paste binding fills with UTF-16. Copying it into
// units first avoids reading it through a pointer of another type; the string then ends at the
// first zero unit.
QString paste_text(const binding_node& binding) {
    char16_t units[kTextBytes / 2];
    std::memcpy(units, binding.text, sizeof(units));
    return QString::fromUtf16(units);
}

// The same field holds UTF-8 for a script, so which of the two readers is right depends on the
// binding's action.
QByteArray script_text(const binding_node& binding) { return QByteArray(reinterpret_cast<const char*>(binding.text)); }

// A macro step without its link to the next, so that whole lists can be compared by value.
struct Step {
    uint32_t code;
    uint32_t delay_ms;
    bool operator==(const Step& other) const { return code == other.code && delay_ms == other.delay_ms; }
};

// GoogleTest finds this by its name and prints a step in this form when a comparison fails.
void PrintTo(const Step& step, std::ostream* os) { *os << "{code " << step.code << ", delay " << step.delay_ms << "}"; }

std::vector<Step> steps_of(const binding_node& binding) {
    std::vector<Step> steps;
    for (const macro_step* step = binding.steps; step != nullptr; step = step->next) {
        steps.push_back({step->code, step->delay_ms});
    }
    return steps;
}

// The pointers lead into the block and are not copies, so they must not be used after it is freed
// or built again.
std::vector<const binding_node*> bindings_of(const profile_node& profile) {
    std::vector<const binding_node*> bindings;
    for (const binding_node* binding = profile.bindings; binding != nullptr; binding = binding->next) {
        bindings.push_back(binding);
    }
    return bindings;
}

class EngineConfigBuilder : public test_support::StoreTest {
protected:
    // The block is released before the base class takes down its part of the test.
    void TearDown() override {
        builder::free_engine_config(block_);
        StoreTest::TearDown();
    }

    int profile(const QString& name, const QString& exe = QString()) {
        const int id = store::add_profile(db_, name, exe);
        // EXPECT and not ASSERT here and in the helpers below: a fatal assertion returns without a
        // value, which only a void function can do.
        EXPECT_NE(id, -1);
        return id;
    }

    // Asking with an empty table name gives the profile a keymap table and records it there, so it
    // is called also just for that effect. A profile for which it was never called has no keymap
    // name in the block.
    QString keymap(int profile_id) { return store::load_keymap(db_, profile_id, QString()).table; }

    // Each pair is a type and a code. Type 1 is an input event with its code, type 0 a pause whose
    // code is its length: {0, 40} comes out of the builder as code 0 with a delay of 40 ms.
    int recorded_macro(const QString& name, const std::vector<std::pair<int, uint32_t>>& steps) {
        const int id = store::add_macro(db_, name);
        EXPECT_NE(id, -1);
        const QString table = store::ensure_macro_data_table(db_, id, QString());
        for (const auto& [type, code] : steps) {
            EXPECT_TRUE(store::append_macro_step(db_, table, type, code));
        }
        return id;
    }

    // The five button macros as the shipped database holds them.
    void reserved_macros() {
        const std::pair<const char*, uint32_t> buttons[] = {{"const_macro_mlb", 0x201},
                                                            {"const_macro_mrb", 0x204},
                                                            {"const_macro_mmb", 0x207},
                                                            {"const_macro_mfb", 0x20C},
                                                            {"const_macro_mbb", 0x20D}};
        for (const auto& [name, code] : buttons) {
            // Each button is pressed and released: the second step is the same code with 0x1000000
            // added, so 0x201 is followed by 0x1000201.
            recorded_macro(QString::fromLatin1(name), {{1, code}, {1, code | 0x1000000}});
        }
    }

    // Frees the block of an earlier call first, so references from that call are dead once this
    // one runs.
    const profile_node& build() {
        builder::free_engine_config(block_);
        EXPECT_TRUE(builder::build_engine_config(db_, block_));
        EXPECT_NE(block_, nullptr);
        // Stands in for the block when a build fails or gives none, so the caller has something to
        // refer to and fails in its own checks rather than on a null pointer.
        static const profile_node empty{};
        return block_ != nullptr ? *block_ : empty;
    }

    profile_node* block_ = nullptr;
};

// First there is no profiles table at all, then an empty one. Both count as success with a null
// block, unlike a table that cannot be read, where the build returns false.
TEST_F(EngineConfigBuilder, NoProfilesGiveANullBlockAndNoLog) {
    LogCapture log;
    EXPECT_TRUE(builder::build_engine_config(db_, block_));
    EXPECT_EQ(block_, nullptr);
    sql(QStringLiteral(
        "CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, keymap TEXT)"));
    EXPECT_TRUE(builder::build_engine_config(db_, block_));
    EXPECT_EQ(block_, nullptr);
    EXPECT_THAT(log.lines(), IsEmpty());
}

// The names would sort the other way round, so an order by name would be noticed.
TEST_F(EngineConfigBuilder, ProfilesInTableOrderWithCurrentMarkAndExecutable) {
    const int standard = profile(QStringLiteral("Zulu standard"));
    const int notepad = profile(QStringLiteral("Alpha notepad"), QStringLiteral("notepad.exe"));
    store::mark_current_profile(db_, standard);
    const int odd = profile(QStringLiteral("odd"), QStringLiteral("Игра 'x'.exe"));
    sql(QStringLiteral("UPDATE profiles SET type=7 WHERE id=%1").arg(odd)); // above 0 counts as current
    // Only the second profile gets a keymap table. That separates a profile without one, whose
    // table name is empty, from one whose table has no rows; neither has bindings.
    const QString table = keymap(notepad);

    const profile_node& first = build();
    ASSERT_NE(first.next, nullptr);
    const profile_node& second = *first.next;
    ASSERT_NE(second.next, nullptr);
    const profile_node& third = *second.next;
    EXPECT_EQ(third.next, nullptr);

    EXPECT_EQ(first.is_current, 1u);
    EXPECT_EQ(utf16(first.exe_name), QString());
    EXPECT_EQ(utf16(first.keymap_table), QString());
    EXPECT_EQ(first.bindings, nullptr);
    EXPECT_EQ(second.is_current, 0u);
    EXPECT_EQ(utf16(second.exe_name), QStringLiteral("notepad.exe"));
    EXPECT_EQ(utf16(second.keymap_table), table);
    EXPECT_EQ(second.bindings, nullptr) << "an empty keymap table binds nothing";
    EXPECT_EQ(third.is_current, 1u);
    EXPECT_EQ(utf16(third.exe_name), QStringLiteral("Игра 'x'.exe"));
}

// Goes through the store functions for the actions they can write and through SQL for two rows:
// action 14, which does not exist, and action 0, which carries a macro name. Both become
// play_macro with no name and no steps.
TEST_F(EngineConfigBuilder, EveryActionCodeBecomesItsBinding) {
    reserved_macros();
    recorded_macro(QStringLiteral("Jump"), {{1, 0x39}, {0, 40}, {1, 0x1000039}});
    const int id = profile(QStringLiteral("p"));
    const QString table = keymap(id);
    for (int action = 1; action <= 5; ++action) {
        // The input codes run from 0x202 to 0x206 and differ from the codes inside the macros, so
        // the expected table tells what triggers a binding from what it plays.
        ASSERT_TRUE(store::bind_button(db_, table, action, 0x201 + static_cast<uint32_t>(action),
                                       static_cast<ActionCode>(action)));
    }
    ASSERT_TRUE(
        store::bind_path(db_, table, 6, 0x282, ActionCode::run_application, QStringLiteral("C:/Tools/it's.exe")));
    ASSERT_TRUE(store::bind_path(db_, table, 7, 0x292, ActionCode::open_folder, QStringLiteral("D:/Папка")));
    ASSERT_TRUE(store::bind_macro(db_, table, 8, 0x10002, QStringLiteral("Jump")));
    ASSERT_TRUE(store::bind_text(db_, table, 9, 0xFFFFFFFFu, QStringLiteral("Привет 'мир'")));
    sql(QStringLiteral("INSERT INTO %1(id,code,action) VALUES(10,0x286,14)").arg(table));
    sql(QStringLiteral("INSERT INTO %1(id,code,action,macro) VALUES(11,0x296,0,'Jump')").arg(table));

    struct Expected {
        uint32_t code;
        EngineAction action;
        const char16_t* macro_name;
        const char16_t* target_path;
        std::vector<Step> steps;
    };
    const Expected expected[] = {
        {0x202, EngineAction::play_macro, u"const_macro_mlb", u"", {{0x201, 0}, {0x1000201, 0}}},
        {0x203, EngineAction::play_macro, u"const_macro_mrb", u"", {{0x204, 0}, {0x1000204, 0}}},
        {0x204, EngineAction::play_macro, u"const_macro_mmb", u"", {{0x207, 0}, {0x1000207, 0}}},
        {0x205, EngineAction::play_macro, u"const_macro_mfb", u"", {{0x20C, 0}, {0x100020C, 0}}},
        {0x206, EngineAction::play_macro, u"const_macro_mbb", u"", {{0x20D, 0}, {0x100020D, 0}}},
        {0x282, EngineAction::open, u"", u"C:/Tools/it's.exe", {}},
        {0x292, EngineAction::explore, u"", u"D:/Папка", {}},
        {0x10002, EngineAction::play_macro, u"Jump", u"", {{0x39, 0}, {0, 40}, {0x1000039, 0}}},
        {0xFFFFFFFFu, EngineAction::paste, u"", u"", {}},
        {0x286, EngineAction::play_macro, u"", u"", {}},
        {0x296, EngineAction::play_macro, u"", u"", {}},
    };
    const auto bindings = bindings_of(build());
    // Fatal, because the loop below uses the same index for both lists.
    ASSERT_EQ(bindings.size(), std::size(expected));
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const binding_node& b = *bindings[i];
        EXPECT_EQ(b.code, expected[i].code) << i;
        EXPECT_EQ(b.action, static_cast<int32_t>(expected[i].action)) << i;
        EXPECT_EQ(utf16(b.macro_name), QString::fromUtf16(expected[i].macro_name)) << i;
        EXPECT_EQ(utf16(b.target_path), QString::fromUtf16(expected[i].target_path)) << i;
        EXPECT_EQ(steps_of(b), expected[i].steps) << i;
        // Only a paste binding uses the text field here; in the others it has to be empty. The
        // paste text itself is compared after the loop.
        if (expected[i].action != EngineAction::paste) {
            EXPECT_EQ(b.text[0], 0) << i;
        }
    }
    EXPECT_EQ(paste_text(*bindings[8]), QStringLiteral("Привет 'мир'"));
}

// Covers what one binding record cannot hold: gestures and target profiles travel in a list of
// extras beside the block, each pointing at its binding. The keymap also has cases that must give
// no extra or no steps: a target profile with id 99, which does not exist, and a shortcut made
// from a release code.
TEST_F(EngineConfigBuilder, NewerActionsAndGesturesReachTheExtension) {
    recorded_macro(QStringLiteral("Jump"), {{1, 0x39}, {1, 0x1000039}});
    const int home = profile(QStringLiteral("home"));
    const int layer = profile(QStringLiteral("layer"));
    const QString table = keymap(home);
    // A shortcut is one code with its modifiers in the higher bits, here 0x50014. The builder
    // turns it into two steps, that code and 0x1050014 for the release.
    const uint32_t ctrl_shift_t = 0x14 | 0x10000 | 0x40000;
    ASSERT_TRUE(store::bind_program(db_, table, 1, 0x20C, QStringLiteral("/opt/tool"), QStringLiteral("-n \"a b\"")));
    ASSERT_TRUE(store::bind_shortcut(db_, table, 2, 0x20D, ctrl_shift_t));
    ASSERT_TRUE(store::bind_profile_action(db_, table, 3, 0x207, ActionCode::shift_while_held, layer));
    ASSERT_TRUE(store::bind_profile_action(db_, table, 4, 0x282, ActionCode::switch_profile, layer));
    ASSERT_TRUE(store::bind_button(db_, table, 5, 0x204, ActionCode::pause_bindings));
    ASSERT_TRUE(store::bind_profile_action(db_, table, 6, 0x292, ActionCode::switch_profile, 99));
    ASSERT_TRUE(store::bind_shortcut(db_, table, 7, 0x286, 0x1000014)) << "a release is no shortcut";
    ASSERT_TRUE(store::bind_path(db_, table, 8, 0x296, ActionCode::run_application, QStringLiteral("/opt/plain")));
    store::GestureRow hold;
    hold.profile = home;
    hold.key = 1;
    hold.gesture = static_cast<int>(store::GestureKind::hold);
    hold.code = 0x20C;
    hold.action = ActionCode::macro;
    hold.macro = QStringLiteral("Jump");
    ASSERT_TRUE(store::set_gesture(db_, hold));
    // Copies the first gesture, so it still carries the macro name Jump. With paste_text as its
    // action the binding must use the text and play no steps.
    store::GestureRow twice = hold;
    twice.key = 2;
    twice.gesture = static_cast<int>(store::GestureKind::double_click);
    twice.code = 0x20D;
    twice.action = ActionCode::paste_text;
    twice.txt = QStringLiteral("twice");
    ASSERT_TRUE(store::set_gesture(db_, twice));
    ASSERT_TRUE(store::write_gesture_times(db_, {600, 300}));

    builder::EngineExtension extension;
    ASSERT_TRUE(builder::build_engine_config(db_, block_, extension));
    ASSERT_NE(block_, nullptr);
    const auto bindings = bindings_of(*block_);
    // The eight rows of the keymap come first and the two gestures after them, which is why the
    // gestures are at index 8 and 9 below.
    ASSERT_EQ(bindings.size(), 10u);
    struct Expected {
        uint32_t code;
        EngineAction action;
        std::vector<Step> steps;
    };
    const Expected expected[] = {
        {0x20C, EngineAction::run_program, {}},
        {0x20D, EngineAction::play_macro, {{ctrl_shift_t, 0}, {ctrl_shift_t | 0x1000000, 0}}},
        {0x207, EngineAction::shift_while_held, {}},
        {0x282, EngineAction::switch_profile, {}},
        {0x204, EngineAction::pause_bindings, {}},
        {0x292, EngineAction::switch_profile, {}},
        {0x286, EngineAction::play_macro, {}},
        {0x296, EngineAction::open, {}},
        {0x20C, EngineAction::play_macro, {{0x39, 0}, {0x1000039, 0}}},
        {0x20D, EngineAction::paste, {}},
    };
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        EXPECT_EQ(bindings[i]->code, expected[i].code) << i;
        EXPECT_EQ(bindings[i]->action, static_cast<int32_t>(expected[i].action)) << i;
        EXPECT_EQ(steps_of(*bindings[i]), expected[i].steps) << i;
    }
    EXPECT_EQ(utf16(bindings[0]->target_path), QStringLiteral("/opt/tool"));
    EXPECT_EQ(paste_text(*bindings[0]), QStringLiteral("-n \"a b\""));
    EXPECT_EQ(paste_text(*bindings[7]), QString()) << "without an argument line the program opens as before";
    EXPECT_EQ(paste_text(*bindings[9]), QStringLiteral("twice"));

    const engine_extension& record = *extension.record();
    // The record states its own size, which has to match the structure as this test was built
    // with.
    EXPECT_EQ(record.size, sizeof(engine_extension));
    EXPECT_EQ(record.hold_ms, 600u);
    EXPECT_EQ(record.double_ms, 300u);
    std::vector<std::tuple<const binding_node*, int32_t, int32_t>> extras;
    for (const binding_extra* extra = record.extras; extra != nullptr; extra = extra->next) {
        extras.emplace_back(extra->binding, extra->gesture, extra->profile);
    }
    // The last number is the target's place in the list of profiles, not its id: home is 0 and
    // layer is 1. The gestures have no target and give -1. Binding 5, whose target does not exist,
    // must be missing from the list.
    EXPECT_EQ(extras, (std::vector<std::tuple<const binding_node*, int32_t, int32_t>>{
                          {bindings[2], QUILLET_GESTURE_CLICK, 1},
                          {bindings[3], QUILLET_GESTURE_CLICK, 1},
                          {bindings[8], QUILLET_GESTURE_HOLD, -1},
                          {bindings[9], QUILLET_GESTURE_DOUBLE_CLICK, -1},
                      }))
        << "a profile that is not there is named by no extra";
    EXPECT_EQ(extension.profile_names(), (QStringList{"home", "layer"})) << "what a notice's place stands for";

    // Built for start_engine alone, a profile holds only its clicks.
    builder::free_engine_config(block_);
    // The form without an extension leaves out both gestures, so 8 of the 10 bindings remain. The
    // extras collected above point into the block that was just freed.
    ASSERT_TRUE(builder::build_engine_config(db_, block_));
    EXPECT_EQ(bindings_of(*block_).size(), 8u);
}

// The macro has both kinds of content. The binding must carry the script alone, with no steps
// beside it.
TEST_F(EngineConfigBuilder, AScriptWinsOverRecordedSteps) {
    const int macro = recorded_macro(QStringLiteral("both"), {{1, 0x1E}, {1, 0x100001E}});
    const QString script = QStringLiteral("import keyboard\nkeyboard.write(\"Привет, 'мир'\")\n");
    ASSERT_TRUE(store::set_macro_script(db_, macro, script));
    const QString table = keymap(profile(QStringLiteral("p")));
    ASSERT_TRUE(store::bind_macro(db_, table, 1, 0x201, QStringLiteral("both")));

    const auto bindings = bindings_of(build());
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(bindings[0]->action, static_cast<int32_t>(EngineAction::script));
    EXPECT_EQ(script_text(*bindings[0]), script.toUtf8());
    EXPECT_EQ(bindings[0]->steps, nullptr);
}

// The second macro is a decoy. If the name were cut at its apostrophe, the search would find "it"
// and play 0x30 in place of 0x1E.
TEST_F(EngineConfigBuilder, AMacroNameWithAnApostropheIsFound) {
    recorded_macro(QStringLiteral("it's 'quoted'"), {{1, 0x1E}});
    recorded_macro(QStringLiteral("it"), {{1, 0x30}});
    const QString table = keymap(profile(QStringLiteral("p")));
    ASSERT_TRUE(store::bind_macro(db_, table, 1, 0x201, QStringLiteral("it's 'quoted'")));
    const auto bindings = bindings_of(build());
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(steps_of(*bindings[0]), (std::vector<Step>{{0x1E, 0}}));
}

// Four ways for a macro to have nothing to play: no such name, no data recorded, data that names a
// table of another kind, and a data table that does not exist. The fifth binding needs a reserved
// macro that was not stored. None of them may drop the binding, fail the build or write to the
// log.
TEST_F(EngineConfigBuilder, MacrosThatCannotBePlayedStayBoundAndDoNothing) {
    store::add_macro(db_, QStringLiteral("never selected")); // no data table, no script
    const int foreign = store::add_macro(db_, QStringLiteral("foreign data"));
    sql(QStringLiteral("UPDATE macros SET data='profiles' WHERE id=%1").arg(foreign));
    const int gone = store::add_macro(db_, QStringLiteral("gone data"));
    sql(QStringLiteral("UPDATE macros SET data='macro_data_999' WHERE id=%1").arg(gone));
    const QString table = keymap(profile(QStringLiteral("p")));
    const char* names[] = {"missing", "never selected", "foreign data", "gone data"};
    int key = 1;
    for (const char* name : names) {
        ASSERT_TRUE(store::bind_macro(db_, table, key++, 0x201, QString::fromUtf8(name)));
    }
    // After the loop key is 5, the next free one.
    ASSERT_TRUE(store::bind_button(db_, table, key, 0x204, ActionCode::left_button)); // no reserved macros here

    LogCapture log;
    const auto bindings = bindings_of(build());
    EXPECT_THAT(log.lines(), IsEmpty());
    ASSERT_EQ(bindings.size(), 5u);
    for (const binding_node* b : bindings) {
        EXPECT_EQ(b->action, static_cast<int32_t>(EngineAction::play_macro));
        EXPECT_EQ(b->steps, nullptr);
    }
}

// The row is written by SQL so that its text is never set; the binding must still be there, with
// an empty text.
TEST_F(EngineConfigBuilder, AnEmptyPasteTextIsStillAPasteBinding) {
    const QString table = keymap(profile(QStringLiteral("p")));
    sql(QStringLiteral("INSERT INTO %1(id,code,action) VALUES(1,0x201,9)").arg(table));
    const auto bindings = bindings_of(build());
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(bindings[0]->action, static_cast<int32_t>(EngineAction::paste));
    EXPECT_EQ(paste_text(*bindings[0]), QString());
}

// SQLite keeps text in a number column when it is not a number, so such values can be in a
// database. 'x' as a type reads as 0, a pause, which gives {0, 300}; 'y' as a code gives {0, 0}.
// The '8' is a number in quotes and still means action 8.
TEST_F(EngineConfigBuilder, ValuesThatAreNotNumbersReadAsZero) {
    const int id = profile(QStringLiteral("p"));
    sql(QStringLiteral("UPDATE profiles SET type='yes' WHERE id=%1").arg(id));
    const int macro = recorded_macro(QStringLiteral("m"), {});
    // The table was already made by recorded_macro; this call is only for its name.
    const QString data = store::ensure_macro_data_table(db_, macro, QString());
    sql(QStringLiteral("INSERT INTO %1(type,code) VALUES('x',300),(1,'y')").arg(data));
    const QString table = keymap(id);
    sql(QStringLiteral("INSERT INTO %1(id,code,action,macro) VALUES(1,'abc','8','m')").arg(table));

    const profile_node& first = build();
    EXPECT_EQ(first.is_current, 0u);
    const auto bindings = bindings_of(first);
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(bindings[0]->code, 0u);
    EXPECT_EQ(steps_of(*bindings[0]), (std::vector<Step>{{0, 300}, {0, 0}}));
}

// Every text is longer than its field. What stays is the field less its terminator: 1023, 127 and
// 4095 units for the executable, macro name and path, 8191 units for a paste text, and 16382 bytes
// for a script.
TEST_F(EngineConfigBuilder, EveryTextIsCutToItsField) {
    const QString long_exe = QString(1500, QChar(u'e'));
    const QString long_name = QString(200, QChar(u'м'));
    const QString long_path = QString(5000, QChar(u'p'));
    const QString long_text = QString(9000, QChar(u'т'));
    // One ASCII letter, then two-byte letters: byte 16382 falls inside a character.
    const QString long_script = QStringLiteral("a") + QString(9000, QChar(u'я'));
    const int id = profile(QStringLiteral("p"), long_exe);
    recorded_macro(long_name, {{1, 0x1E}});
    const int script_macro = store::add_macro(db_, QStringLiteral("script"));
    ASSERT_TRUE(store::set_macro_script(db_, script_macro, long_script));
    const QString table = keymap(id);
    ASSERT_TRUE(store::bind_macro(db_, table, 1, 0x201, long_name));
    ASSERT_TRUE(store::bind_path(db_, table, 2, 0x204, ActionCode::run_application, long_path));
    ASSERT_TRUE(store::bind_text(db_, table, 3, 0x207, long_text));
    ASSERT_TRUE(store::bind_macro(db_, table, 4, 0x20C, QStringLiteral("script")));

    const profile_node& first = build();
    EXPECT_EQ(utf16(first.exe_name), long_exe.left(1023));
    const auto bindings = bindings_of(first);
    ASSERT_EQ(bindings.size(), 4u);
    EXPECT_EQ(utf16(bindings[0]->macro_name), long_name.left(127));
    // Only the copy in the block is cut; the search for the macro uses the name as stored.
    EXPECT_EQ(steps_of(*bindings[0]), (std::vector<Step>{{0x1E, 0}})) << "the macro is found by its full name";
    EXPECT_EQ(utf16(bindings[1]->target_path), long_path.left(4095));
    EXPECT_EQ(paste_text(*bindings[2]), long_text.left(8191));
    const QByteArray script = script_text(*bindings[3]);
    ASSERT_EQ(script.size(), 16382);
    EXPECT_EQ(script, long_script.toUtf8().left(16382));
    // After the "a", 16381 bytes are left: 8190 whole letters of two bytes and the first byte of
    // the next, 0xD1.
    EXPECT_EQ(static_cast<unsigned char>(script.back()), 0xD1) << "cut after the first byte of a character";
}

TEST_F(EngineConfigBuilder, AForeignKeymapNameBindsNothingAndRunsNothing) {
    const int id = profile(QStringLiteral("p"));
    const QString table = keymap(id);
    // A valid binding is stored first, so an empty result can only come from the name that
    // replaces the table's.
    ASSERT_TRUE(store::bind_button(db_, table, 1, 0x201, ActionCode::left_button));
    sql(QStringLiteral("UPDATE profiles SET keymap='x; DROP TABLE profiles' WHERE id=%1").arg(id));
    const profile_node& first = build();
    // The name goes into the block as it was stored, though the builder does not read any table by
    // it.
    EXPECT_EQ(utf16(first.keymap_table), QStringLiteral("x; DROP TABLE profiles"));
    EXPECT_EQ(first.bindings, nullptr);
    EXPECT_TRUE(tables().contains(QStringLiteral("profiles")));
    EXPECT_EQ(store::list_profiles(db_).size(), 1);
}

// Compares the steps and not the pointers, since each build allocates its own lists.
TEST_F(EngineConfigBuilder, BuildingAgainAfterFreeingGivesTheSameBlock) {
    reserved_macros();
    for (int p = 0; p < 3; ++p) {
        const QString table = keymap(profile(QStringLiteral("p%1").arg(p)));
        for (int key = 1; key <= 5; ++key) {
            ASSERT_TRUE(
                store::bind_button(db_, table, key, 0x200 + static_cast<uint32_t>(key), static_cast<ActionCode>(key)));
        }
    }
    // A block of its own beside the fixture's, so the test has to free it itself, and can see that
    // freeing sets the pointer to null.
    profile_node* first = nullptr;
    ASSERT_TRUE(builder::build_engine_config(db_, first));
    ASSERT_NE(first, nullptr);
    std::vector<std::vector<Step>> first_steps;
    for (const profile_node* p = first; p != nullptr; p = p->next) {
        for (const binding_node* b : bindings_of(*p)) {
            first_steps.push_back(steps_of(*b));
        }
    }
    builder::free_engine_config(first);
    EXPECT_EQ(first, nullptr);
    builder::free_engine_config(first); // freeing nothing is harmless

    std::vector<std::vector<Step>> second_steps;
    for (const profile_node* p = &build(); p != nullptr; p = p->next) {
        for (const binding_node* b : bindings_of(*p)) {
            second_steps.push_back(steps_of(*b));
        }
    }
    // Three profiles with five bindings each. Checking the count as well keeps two empty results
    // from passing as equal.
    EXPECT_EQ(second_steps.size(), 15u);
    EXPECT_EQ(second_steps, first_steps);
}

TEST_F(EngineConfigBuilder, EverythingComesInTheOrderItWasStoredWhateverTheScanOrder) {
    recorded_macro(QStringLiteral("order"), {{1, 0x30}, {0, 20}, {1, 0x1E}, {1, 0x1000030}});
    const QString first = keymap(profile(QStringLiteral("b first")));
    // Called only to give the second profile a keymap table; the name is not needed.
    keymap(profile(QStringLiteral("a second"), QStringLiteral("second.exe")));
    ASSERT_TRUE(store::bind_macro(db_, first, 1, 0x201, QStringLiteral("order")));
    ASSERT_TRUE(store::bind_button(db_, first, 2, 0x204, ActionCode::paste_text));
    ASSERT_TRUE(store::bind_button(db_, first, 3, 0x205, ActionCode::run_application));
    // SQLite may return the rows of a select without ORDER BY in any order; this makes it return them backwards.
    sql(QStringLiteral("PRAGMA reverse_unordered_selects=1"));

    const profile_node& built = build();
    ASSERT_NE(built.next, nullptr);
    EXPECT_EQ(utf16(built.next->exe_name), QStringLiteral("second.exe"));
    const auto bindings = bindings_of(built);
    ASSERT_EQ(bindings.size(), 3u);
    // The two presses and the pause between them would give another list if the rows came back in
    // reverse, and so would the codes of the two bindings after it.
    EXPECT_EQ(steps_of(*bindings[0]), (std::vector<Step>{{0x30, 0}, {0, 20}, {0x1E, 0}, {0x1000030, 0}}));
    EXPECT_EQ(bindings[1]->code, 0x204u);
    EXPECT_EQ(bindings[2]->code, 0x205u);
}

// One macro is bound twice in each of two profiles, with a script between the two. Every binding
// has to have the full list of steps, and the script must not leak into its neighbours.
TEST_F(EngineConfigBuilder, AMacroBoundSeveralTimesPlaysTheSameEverywhere) {
    recorded_macro(QStringLiteral("shared"), {{1, 0x1E}, {0, 7}, {1, 0x100001E}});
    const int script = store::add_macro(db_, QStringLiteral("script"));
    ASSERT_TRUE(store::set_macro_script(db_, script, QStringLiteral("print('x')")));
    for (const char* name : {"one", "two"}) {
        const QString table = keymap(profile(QString::fromLatin1(name)));
        ASSERT_TRUE(store::bind_macro(db_, table, 1, 0x201, QStringLiteral("shared")));
        ASSERT_TRUE(store::bind_macro(db_, table, 2, 0x204, QStringLiteral("script")));
        ASSERT_TRUE(store::bind_macro(db_, table, 3, 0x207, QStringLiteral("shared")));
    }
    const profile_node& first = build();
    ASSERT_NE(first.next, nullptr);
    for (const profile_node* p : std::vector<const profile_node*>{&first, first.next}) {
        const auto bindings = bindings_of(*p);
        ASSERT_EQ(bindings.size(), 3u);
        for (const binding_node* b : {bindings[0], bindings[2]}) {
            EXPECT_EQ(b->action, static_cast<int32_t>(EngineAction::play_macro));
            EXPECT_EQ(steps_of(*b), (std::vector<Step>{{0x1E, 0}, {0, 7}, {0x100001E, 0}}));
        }
        EXPECT_EQ(bindings[1]->action, static_cast<int32_t>(EngineAction::script));
        EXPECT_EQ(script_text(*bindings[1]), QByteArray("print('x')"));
        EXPECT_EQ(bindings[1]->steps, nullptr);
    }
}

// Each case breaks one table in the chain the builder follows, from profiles through the keymap
// and the macro to its steps, while the others stay whole. Whichever read fails, the result is
// false, a null block and the log line of that read, even when earlier reads succeeded.
TEST_F(EngineConfigBuilder, ATableThatCannotBeReadBuildsNothingAndIsLogged) {
    struct Case {
        const char* what;
        const char* broken; // replaces one table with one the builder's read fails on
        const char* line;
    };
    const Case cases[] = {
        {"profiles", "CREATE TABLE profiles(id INTEGER PRIMARY KEY, name TEXT)", "failed to select profiles"},
        {"a keymap", "CREATE TABLE keymap_1(id INTEGER PRIMARY KEY, action INT)", "failed to select profile data"},
        {"macros", "CREATE TABLE macros(id INTEGER PRIMARY KEY, name TEXT)", "failed to select macro"},
        {"a macro's steps", "CREATE TABLE macro_data_1(id INTEGER PRIMARY KEY, type INT)",
         "failed to select macro data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts without the tables of the one before, so the ids begin at 1 again and
        // the fixed names keymap_1 and macro_data_1 fit.
        for (const char* table : {"profiles", "keymap_1", "macros", "macro_data_1"}) {
            sql(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table)));
        }
        recorded_macro(QStringLiteral("m"), {{1, 0x1E}});
        const int id = profile(QStringLiteral("p"));
        ASSERT_EQ(id, 1);
        ASSERT_TRUE(store::bind_macro(db_, keymap(id), 1, 0x201, QStringLiteral("m")));
        const QString broken = QString::fromLatin1(c.broken);
        // Takes the table's name out of the statement: the third word of "CREATE TABLE keymap_1(id
        // ..." is "keymap_1(id", and the part before the bracket is the name to drop.
        sql(QStringLiteral("DROP TABLE ") + broken.section(QLatin1Char(' '), 2, 2).section(QLatin1Char('('), 0, 0));
        sql(broken);
        if (QLatin1String(c.what) == QLatin1String("profiles")) {
            sql(QStringLiteral("INSERT INTO profiles VALUES(1, 'p')"));
        }

        LogCapture log;
        // A local pointer that starts as null. The check after the failed build shows that no
        // half-built block is handed out, so there is nothing to free.
        profile_node* block = nullptr;
        EXPECT_FALSE(builder::build_engine_config(db_, block));
        EXPECT_EQ(block, nullptr);
        EXPECT_THAT(log.lines(), ::testing::Contains(test_support::debug_line(c.line)));
    }
}

} // namespace
