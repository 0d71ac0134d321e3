/*
 * Checks how a profile is chosen for a program: by its executable's name ignoring case, then by
 * the mark of the current profile, then by place in the block. The helpers that cut a path down to
 * a file name, fold case and compare an app_id are tested on their own with tables. The choice is
 * tested on profiles made with a BlockBuilder and copied into a Configuration. Results are
 * pointers into that copy, whose profiles keep the order of the block, so the tests turn them into
 * indices and must keep the copy alive while they use a pointer.
 */
#include "engine/core/profile_choice.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <optional>

namespace quillet::engine {
namespace {

// The place in the block of the profile chosen for `exe_name`; nothing when none is.
std::optional<std::size_t> chosen(const test::BlockBuilder& b, std::u16string_view exe_name) {
    // The copy lives only as long as this call, so the result is returned as an index; a pointer
    // into it would dangle.
    const Configuration config = copy_configuration(b.block());
    const Profile* profile = choose_active_profile(config, exe_name);
    if (profile == nullptr) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(profile - config.profiles.data());
}

// Both kinds of slash separate folders, also when mixed in one path, and the last one of either
// kind counts. A path that ends in a separator gives an empty name.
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
    // The first letter lies 0x50 below its small form and the second just 0x20, so one fixed
    // distance does not fold all Cyrillic letters.
    EXPECT_TRUE(names_equal_ignoring_case(u"\u0401\u0416", u"\u0451\u0436"));
    EXPECT_FALSE(names_equal_ignoring_case(u"notepad.exe", u"notepad.ex"));
    EXPECT_FALSE(names_equal_ignoring_case(u"notepad.exe", u"notepat.exe"));
    // These two signs are 0x20 apart, exactly like the accented E and e above. A fold that added
    // 0x20 across the whole range would take them for the same letter.
    EXPECT_FALSE(names_equal_ignoring_case(u"\u00D7", u"\u00F7")); // multiplication and division signs
}

TEST(ChooseActiveProfile, FollowsTheExecutableThenTheCurrentThenTheFirstProfile) {
    test::BlockBuilder b;
    profile_node* standard = b.profile();
    profile_node* current = b.profile(u"", true);
    profile_node* notepad = b.profile(u"NOTEPAD.EXE");
    // A second profile for the same program: the earlier one in the block must win.
    profile_node* notepad_again = b.profile(u"notepad.exe");
    profile_node* in_folder = b.profile(u"C:\\Tools\\app.exe");
    (void)notepad_again;

    EXPECT_EQ(chosen(b, u"notepad.exe"), b.index_of(notepad));
    EXPECT_EQ(chosen(b, u"other.exe"), b.index_of(current));
    // An empty name goes to the current profile and is not matched with the first profile,
    // although that one's name is empty as well.
    EXPECT_EQ(chosen(b, u""), b.index_of(current));
    EXPECT_EQ(chosen(b, u"app.exe"), b.index_of(current));
    // The choice compares whole names and cuts nothing off the profile's side. A profile named
    // with its folder is therefore not found by the bare file name, even when that name was taken
    // from the very same path.
    EXPECT_EQ(chosen(b, executable_file_name(u"C:\\Tools\\app.exe")), b.index_of(current));
    EXPECT_NE(chosen(b, u"app.exe"), b.index_of(in_folder));
    EXPECT_NE(chosen(b, u""), b.index_of(standard));
}

TEST(ChooseActiveProfile, WithoutCurrentProfileTheFirstIsActive) {
    test::BlockBuilder b;
    profile_node* first = b.profile();
    b.profile(u"game.exe");
    EXPECT_EQ(chosen(b, u"other.exe"), b.index_of(first));
    // A null block gives a configuration without profiles, the case in which there is nothing to
    // choose and callers get null.
    EXPECT_EQ(choose_active_profile(copy_configuration(nullptr), u"other.exe"), nullptr);
}

TEST(ChooseActiveProfile, TheLastCurrentProfileWinsWhenNoNameMatches) {
    test::BlockBuilder b;
    profile_node* first_current = b.profile(u"", true);
    b.profile(u"", true);
    profile_node* game = b.profile(u"game.exe");
    profile_node* last_current = b.profile(u"", true);
    // The named profile stands between two marked as current and still wins, so a match by name
    // comes before any mark.
    EXPECT_EQ(chosen(b, u"GAME.exe"), b.index_of(game));
    EXPECT_EQ(chosen(b, u"x.exe"), b.index_of(last_current));
    const Configuration config = copy_configuration(b.block());
    // The two functions differ when several profiles are marked: first_current_profile takes the
    // first, choose_active_profile the last. One cannot stand in for the other.
    EXPECT_EQ(first_current_profile(config), &config.profiles[b.index_of(first_current)]);
}

// The executable is cut down to its file name, but unlike with executable_file_name a name without
// a folder counts as it stands. The app_id loses a .desktop ending in any case and is otherwise
// compared whole, so org.mozilla.firefox does not match firefox. Nothing empty matches, not even
// another empty name.
TEST(AppIdNamesExecutable, ComparesWithTheNameWithoutFolderOrDesktopSuffix) {
    const struct {
        std::u16string app_id;
        std::u16string exe_name;
        bool names;
    } cases[] = {
        {u"foot", u"foot", true},
        {u"Foot", u"FOOT", true},
        {u"foot", u"/usr/bin/foot", true},
        {u"game.exe", u"C:\\Games\\GAME.EXE", true},
        {u"firefox.desktop", u"firefox", true},
        {u"firefox.DESKTOP", u"Firefox", true},
        {u"\u0438\u0433\u0440\u0430", u"\u0418\u0413\u0420\u0410", true},
        {u"firefox", u"firefox.desktop", false}, // only the app_id's suffix goes
        {u".desktop", u"", false},
        {u"org.mozilla.firefox", u"firefox", false},
        {u"foot", u"/usr/bin/", false}, // a folder names no executable
        {u"", u"foot", false},
        {u"", u"", false},
        {u"foo", u"foot", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app_id_names_executable(c.app_id, c.exe_name), c.names)
            << std::string(c.app_id.begin(), c.app_id.end()) << " / "
            << std::string(c.exe_name.begin(), c.exe_name.end());
    }
}

TEST(ChooseActiveProfile, ByAppIdOnlyWhereNoExecutableIsNamed) {
    test::BlockBuilder b;
    profile_node* current = b.profile(u"", true);
    profile_node* foot = b.profile(u"/usr/bin/foot");
    profile_node* gedit = b.profile(u"gedit");
    const Configuration config = copy_configuration(b.block());
    const auto chosen_for = [&](std::u16string_view path, std::u16string_view app_id) {
        // The subtraction needs a result that is not null. One profile is marked as current, so
        // there is something to fall back on for each of these calls.
        return static_cast<std::size_t>(choose_active_profile(config, path, app_id) - config.profiles.data());
    };

    // Through the app_id, a profile that names a full path is matched by its file name, so
    // /usr/bin/foot is found here, while the same path given as the executable does not find it at
    // the end of this test.
    EXPECT_EQ(chosen_for(u"", u"foot.desktop"), b.index_of(foot));
    EXPECT_EQ(chosen_for(u"", u"GEDIT"), b.index_of(gedit));
    EXPECT_EQ(chosen_for(u"", u"kate"), b.index_of(current));
    EXPECT_EQ(chosen_for(u"", u""), b.index_of(current));
    // A named executable is what counts, whatever the app_id says; it is compared by file name, as on X11.
    EXPECT_EQ(chosen_for(u"/usr/bin/gedit", u"foot"), b.index_of(gedit));
    // The executable is known and matches no profile, so the current one is taken. The app_id
    // would have matched, but it is not tried as a second chance.
    EXPECT_EQ(chosen_for(u"/opt/foot/bin/foot-server", u"foot"), b.index_of(current));
    EXPECT_EQ(chosen_for(u"/usr/bin/foot", u""), b.index_of(current)); // the profile names a folder too
}

TEST(BoundCodesOf, ListsTheProfilesButtonCodesInOrder) {
    test::BlockBuilder b;
    profile_node* p = b.profile();
    b.bind(p, 0x207, 2);
    b.bind(p, 0x1001E, 1);
    b.bind(p, 0x282, 0);
    b.profile();
    const Configuration config = copy_configuration(b.block());
    // The codes come in the order they were bound, not sorted by number, and a key code with its
    // modifier bits is listed unchanged beside the mouse codes.
    EXPECT_EQ(bound_codes_of(&config.profiles[0]), (std::vector<uint32_t>{0x207, 0x1001E, 0x282}));
    EXPECT_TRUE(bound_codes_of(&config.profiles[1]).empty());
    EXPECT_TRUE(bound_codes_of(nullptr).empty());
}

} // namespace
} // namespace quillet::engine
