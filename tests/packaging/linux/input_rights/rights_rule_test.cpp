// The rule the rights helper places, below a throw-away root folder: written whole where none is, left alone where
// it is already, and never put over anything else.

#include "packaging/linux/input_rights/rights_rule.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillet::input_rights {
namespace {

// Each test builds a throw-away root under /tmp, calls place_rule on it and checks the returned
// outcome, its message or what lies on disk afterwards. The root's path ends in a slash, so the
// rule's folder and name are simply appended to it, and its destructor clears the tree even when
// an assertion ends the test early. The parameterized test takes its starting state and expected
// content from a table of cases, while the plain tests look at file mode, repeated placing and a
// folder that cannot be made.
class TempRoot {
public:
    TempRoot() {
        // mkdtemp overwrites the X's in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/quillet-rights-XXXXXX";
        const char* made = mkdtemp(pattern);
        // An empty path marks a root that could not be made; the parameterized test stops on it
        // before placing anything.
        path_ = made != nullptr ? std::string(made) + "/" : "";
    }
    ~TempRoot() {
        // The overload taking an error code reports failure through it, so a failed removal does
        // not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }
    std::string rules() const { return path_ + kRuleFolder + "/"; }
    std::string rule() const { return rules() + kRuleName; }

private:
    std::string path_;
};

// Gives an empty string for a missing file and also for a folder, which is what the case with a
// folder at the rule's place expects. A link is followed, so that case reads the target's text.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is flushed and closed at the end of the statement, so the text is in the
// file before place_rule looks at it.
void write_file(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// create_directories returns false when the folder already exists, so this also insists on a fresh
// root. A failed ASSERT leaves only this function, not the test calling it.
void make_rules_folder(const TempRoot& root) { ASSERT_TRUE(std::filesystem::create_directories(root.rules())); }

// Names starting with a dot are kept, so a hidden leftover is noticed too. A folder that cannot be
// opened gives an empty list.
std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        closedir(dir);
    }
    return names;
}

TEST(RightsRule, HandsTheDevicesToTheSeatsUserAndNothingElse) {
    const std::string& text = rule_text();
    // The newline in the searched text pins the end of the line: anything added after the tag
    // would make the search fail.
    EXPECT_NE(text.find("SUBSYSTEM==\"input\", KERNEL==\"event*\", TAG+=\"uaccess\"\n"), std::string::npos);
    // static_node applies the tag to the device node even while the uinput module is not loaded
    // yet.
    EXPECT_NE(text.find("SUBSYSTEM==\"misc\", KERNEL==\"uinput\", OPTIONS+=\"static_node=uinput\", TAG+=\"uaccess\"\n"),
              std::string::npos);
    // Neither a group nor a mode: nobody but the seat's user gets anything.
    EXPECT_EQ(text.find("GROUP"), std::string::npos);
    EXPECT_EQ(text.find("MODE"), std::string::npos);
}

struct Case {
    const char* what;
    // Runs on the empty root before place_rule and lays out what the case starts from.
    std::function<void(const TempRoot&)> before;
    Placed placed;
    // What lies at the rule's place afterwards: the rule, or what was there.
    std::function<std::string(const TempRoot&)> content_after;
};

// GoogleTest finds this by argument-dependent lookup and prints the description for a failing case
// instead of the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class PlaceRule : public ::testing::TestWithParam<Case> {};

TEST_P(PlaceRule, LeavesTheRulesFolderAsItShould) {
    const Case& c = GetParam();
    TempRoot root;
    ASSERT_FALSE(root.path().empty());
    c.before(root);
    const PlaceResult result = place_rule(root.path());
    EXPECT_EQ(result.placed, c.placed) << result.message;
    // Whatever the outcome, written, already there or refused, the message must name the rule's
    // full path.
    EXPECT_NE(result.message.find(root.rule()), std::string::npos) << "the message names no path: " << result.message;
    EXPECT_EQ(read_file(root.rule()), c.content_after(root));
    // Nothing written aside is left behind.
    for (const std::string& name : names_in(root.rules())) {
        // "elsewhere" is the target the link case creates itself; any other name is a leftover.
        EXPECT_TRUE(name == kRuleName || name == "elsewhere") << name << " left in " << root.rules();
    }
}

const std::string kOtherRule = "SUBSYSTEM==\"input\", GROUP=\"input\"\n";

// Tests are named case0 to case6 by position, since GoogleTest names allow no spaces or
// punctuation; inserting a case renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceRule,
    ::testing::Values(Case{"a root without etc/udev/rules.d gets the folders and the rule", [](const TempRoot&) {},
                           Placed::written, [](const TempRoot&) { return rule_text(); }},
                      Case{"a rules folder without the rule gets it", [](const TempRoot& r) { make_rules_folder(r); },
                           Placed::written, [](const TempRoot&) { return rule_text(); }},
                      Case{"the rule word for word is left as it is",
                           [](const TempRoot& r) {
                               make_rules_folder(r);
                               write_file(r.rule(), rule_text());
                           },
                           Placed::already_there, [](const TempRoot&) { return rule_text(); }},
                      Case{"a file of other rules keeps them",
                           [](const TempRoot& r) {
                               make_rules_folder(r);
                               write_file(r.rule(), kOtherRule);
                           },
                           Placed::refused, [](const TempRoot&) { return kOtherRule; }},
                      Case{"the rule with a line added by hand keeps it",
                           [](const TempRoot& r) {
                               make_rules_folder(r);
                               // The file starts with the complete rule, so a comparison of the
                               // beginning alone would wrongly find it already there.
                               write_file(r.rule(), rule_text() + kOtherRule);
                           },
                           Placed::refused, [](const TempRoot&) { return rule_text() + kOtherRule; }},
                      Case{"a link is not followed, and what it leads to is untouched",
                           [](const TempRoot& r) {
                               make_rules_folder(r);
                               write_file(r.rules() + "elsewhere", kOtherRule);
                               // The relative target is resolved from the link's own folder, so it
                               // leads to the file written just above.
                               ASSERT_EQ(symlink("elsewhere", r.rule().c_str()), 0);
                           },
                           Placed::refused, [](const TempRoot&) { return kOtherRule; }},
                      Case{"a folder of that name is left alone",
                           [](const TempRoot& r) { ASSERT_TRUE(std::filesystem::create_directories(r.rule())); },
                           Placed::refused, [](const TempRoot&) { return std::string(); }}),
    [](const ::testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

TEST(PlaceRule, WritesTheRuleReadableByAllAndWritableByItsOwnerOnly) {
    TempRoot root;
    ASSERT_EQ(place_rule(root.path()).placed, Placed::written);
    struct stat rule {};
    ASSERT_EQ(stat(root.rule().c_str(), &rule), 0);
    // The mask drops the file type but keeps the setuid, setgid and sticky bits, so none of those
    // may be set either.
    EXPECT_EQ(rule.st_mode & 07777, 0644u);
}

TEST(PlaceRule, PlacedTwiceIsTheSameFileUntouched) {
    TempRoot root;
    ASSERT_EQ(place_rule(root.path()).placed, Placed::written);
    struct stat first {};
    ASSERT_EQ(stat(root.rule().c_str(), &first), 0);
    EXPECT_EQ(place_rule(root.path()).placed, Placed::already_there);
    struct stat second {};
    ASSERT_EQ(stat(root.rule().c_str(), &second), 0);
    // A new file renamed over the old one would change the inode; a rewrite in place would keep it
    // but move the modification time.
    EXPECT_EQ(first.st_ino, second.st_ino);
    EXPECT_EQ(first.st_mtim.tv_nsec, second.st_mtim.tv_nsec);
}

TEST(PlaceRule, AFolderThatCannotBeMadeFailsNamingIt) {
    TempRoot root;
    // A plain file where a folder is needed makes creating etc/udev below it fail, even for root.
    write_file(root.path() + "etc", "not a folder");
    const PlaceResult result = place_rule(root.path());
    EXPECT_EQ(result.placed, Placed::failed);
    EXPECT_NE(result.message.find(root.path() + "etc/udev"), std::string::npos) << result.message;
}

} // namespace
} // namespace quillet::input_rights
