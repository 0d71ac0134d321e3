#include "engine/core/profile_choice.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

namespace quillet::engine {
namespace {

TEST(ExecutableFileName, TakesTheTextAfterTheLastSeparator) {
    struct Case {
        std::u16string path;
        std::u16string name;
    };
    const Case cases[] = {
        {u"C:\\Windows\\notepad.exe", u"notepad.exe"},
        {u"/usr/bin/gedit", u"gedit"},
        {u"C:\\Games/bin\\game.exe", u"game.exe"},
        {u"notepad.exe", u""}, // no folder at all: no name
        {u"C:\\Tools\\", u""},
        {u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(executable_file_name(c.path), c.name);
    }
}

TEST(NamesEqualIgnoringCase, FoldsLatinGreekAndCyrillicLetters) {
    EXPECT_TRUE(names_equal_ignoring_case(u"NOTEPAD.EXE", u"notepad.exe"));
    EXPECT_TRUE(names_equal_ignoring_case(u"\u0418\u0413\u0420\u0410.exe", u"\u0438\u0433\u0440\u0430.EXE"));
    EXPECT_TRUE(names_equal_ignoring_case(u"\u00C9t\u00C9.exe", u"\u00E9t\u00E9.exe"));
    EXPECT_TRUE(names_equal_ignoring_case(u"\u0401\u0416", u"\u0451\u0436"));
    EXPECT_FALSE(names_equal_ignoring_case(u"notepad.exe", u"notepad.ex"));
    EXPECT_FALSE(names_equal_ignoring_case(u"notepad.exe", u"notepat.exe"));
    EXPECT_FALSE(names_equal_ignoring_case(u"\u00D7", u"\u00F7")); // multiplication and division signs
}

TEST(ChooseActiveProfile, FollowsTheExecutableThenTheCurrentThenTheFirstProfile) {
    test::BlockBuilder b;
    profile_node* standard = b.profile();
    profile_node* current = b.profile(u"", true);
    profile_node* notepad = b.profile(u"NOTEPAD.EXE");
    profile_node* notepad_again = b.profile(u"notepad.exe");
    profile_node* in_folder = b.profile(u"C:\\Tools\\app.exe");
    (void)notepad_again;

    EXPECT_EQ(choose_active_profile(b.block(), u"notepad.exe"), notepad);
    EXPECT_EQ(choose_active_profile(b.block(), u"other.exe"), current);
    EXPECT_EQ(choose_active_profile(b.block(), u""), current);
    EXPECT_EQ(choose_active_profile(b.block(), u"app.exe"), current);
    EXPECT_EQ(choose_active_profile(b.block(), executable_file_name(u"C:\\Tools\\app.exe")), current);
    EXPECT_NE(choose_active_profile(b.block(), u"app.exe"), in_folder);
    EXPECT_NE(choose_active_profile(b.block(), u""), standard);
}

TEST(ChooseActiveProfile, WithoutCurrentProfileTheFirstIsActive) {
    test::BlockBuilder b;
    profile_node* first = b.profile();
    b.profile(u"game.exe");
    EXPECT_EQ(choose_active_profile(b.block(), u"other.exe"), first);
    EXPECT_EQ(choose_active_profile(nullptr, u"other.exe"), nullptr);
}

TEST(ChooseActiveProfile, TheLastCurrentProfileWinsWhenNoNameMatches) {
    test::BlockBuilder b;
    profile_node* first_current = b.profile(u"", true);
    b.profile(u"", true);
    profile_node* game = b.profile(u"game.exe");
    profile_node* last_current = b.profile(u"", true);
    EXPECT_EQ(choose_active_profile(b.block(), u"GAME.exe"), game);
    EXPECT_EQ(choose_active_profile(b.block(), u"x.exe"), last_current);
    EXPECT_EQ(first_current_profile(b.block()), first_current);
}

TEST(BoundCodesOf, ListsTheProfilesButtonCodesInOrder) {
    test::BlockBuilder b;
    profile_node* p = b.profile();
    b.bind(p, 0x207, 2);
    b.bind(p, 0x1001E, 1);
    b.bind(p, 0x282, 0);
    EXPECT_EQ(bound_codes_of(p), (std::vector<uint32_t>{0x207, 0x1001E, 0x282}));
    EXPECT_TRUE(bound_codes_of(b.profile()).empty());
    EXPECT_TRUE(bound_codes_of(nullptr).empty());
}

} // namespace
} // namespace quillet::engine
