// The engine's own copy of a configuration block.

#include "engine/core/configuration.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

namespace quillet::engine {
namespace {

// Builds two profiles that between them use a path, a macro, pastes and a script, then checks that
// the copy holds the same order and only the field each action reads.
TEST(CopyConfiguration, KeepsTheProfilesInOrderAndWhatEachBindingsActionUses) {
    test::BlockBuilder b;
    profile_node* standard = b.profile(u"", true);
    b.bind_path(standard, 0x207, 1, u"/usr/bin/editor");
    b.bind_macro(standard, 0x20C, {test::key(0x1E), test::pause(250), test::key(0x100001E)});
    b.bind_paste(standard, 0x20D, u"привет");
    profile_node* game = b.profile(u"GAME.EXE");
    b.bind_script(game, 0x282, "print(1)\n");
    // Only the fields an action uses are kept: a program path under a paste is not.
    binding_node* paste = b.bind_paste(game, 0x292, u"text");
    // bind zeroed the rest of the field, so this one unit makes a complete path "x" that would
    // show up if the copy ignored the action.
    paste->target_path[0] = u'x';
    // An action number the block may carry without any field filled: it is copied as it is, with
    // no steps.
    b.bind(game, 0x1001E, 12);

    const Configuration copy = copy_configuration(b.block());
    ASSERT_EQ(copy.profiles.size(), 2u);
    const Profile& first = copy.profiles[0];
    EXPECT_TRUE(first.is_current);
    EXPECT_EQ(first.exe_name, u"");
    // The codes stand in a list of their own, in the same order as the bindings, so index i means
    // the same binding in both.
    EXPECT_EQ(first.codes, (std::vector<uint32_t>{0x207, 0x20C, 0x20D}));
    ASSERT_EQ(first.bindings.size(), 3u);
    EXPECT_EQ(first.bindings[0].target_path, u"/usr/bin/editor");
    // A step is a code and a delay, and a pause has code 0: 250 ms becomes {0, 250}.
    EXPECT_EQ(first.bindings[1].steps, (std::vector<MacroStep>{{0x1E, 0}, {0, 250}, {0x100001E, 0}}));
    EXPECT_EQ(first.bindings[2].paste_text, u"привет");

    const Profile& second = copy.profiles[1];
    EXPECT_FALSE(second.is_current);
    EXPECT_EQ(second.exe_name, u"GAME.EXE");
    EXPECT_EQ(second.codes, (std::vector<uint32_t>{0x282, 0x292, 0x1001E}));
    EXPECT_EQ(second.bindings[0].script, "print(1)\n");
    EXPECT_EQ(second.bindings[1].paste_text, u"text");
    EXPECT_TRUE(second.bindings[1].target_path.empty());
    EXPECT_EQ(second.bindings[2].action, 12);
    EXPECT_TRUE(second.bindings[2].steps.empty());

    // No block at all gives an empty configuration, not a failure.
    EXPECT_TRUE(copy_configuration(nullptr).profiles.empty());
}

} // namespace
} // namespace quillet::engine
