// The freedesktop autostart entry: the Exec value made from the program's command, and the entry's life in a
// temporary configuration folder.

#include "platform/xdg/autostart_entry.h"
#include "platform/xdg/desktop_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace quillet::platform::xdg {
namespace {

namespace fs = std::filesystem;

// One row of the Exec table. The name becomes the suffix of the generated test's name, so it must
// be unique and made of letters, digits or underscores. The command is UTF-16 and the expected
// value is UTF-8.
struct ExecCase {
    std::string name;
    std::u16string command;
    std::string exec;
};

class ExecValue : public ::testing::TestWithParam<ExecCase> {};

TEST_P(ExecValue, QuotesAndEscapesAsTheFormatRequires) { EXPECT_EQ(exec_value(GetParam().command), GetParam().exec); }

INSTANTIATE_TEST_SUITE_P(
    Commands, ExecValue,
    ::testing::Values(ExecCase{"QuotedPathWithSpaces", u"\"/opt/My Apps/quillet\" /min",
                               "\"/opt/My Apps/quillet\" /min"},
                      ExecCase{"QuotesDroppedWhereNotNeeded", u"\"/usr/bin/quillet\" /min", "/usr/bin/quillet /min"},
                      ExecCase{"CyrillicSurvives", u"\"/home/пользователь/квиллет/quillet\" /min",
                               "/home/пользователь/квиллет/quillet /min"},
                      ExecCase{"DollarAndBacktickEscaped", u"\"/opt/a$b`c/q\"", "\"/opt/a\\\\$b\\\\`c/q\""},
                      ExecCase{"BackslashNeedsFour", u"\"/opt/back\\slash/q\"", "\"/opt/back\\\\\\\\slash/q\""},
                      ExecCase{"DoubleQuoteInside", u"\"/opt/say \\\"hi\\\"/q\"", "\"/opt/say \\\\\"hi\\\\\"/q\""},
                      ExecCase{"SingleQuoteIsReserved", u"/opt/it's/q", "\"/opt/it's/q\""},
                      ExecCase{"PercentIsNoFieldCode", u"/opt/100%/q /min", "/opt/100%%/q /min"},
                      ExecCase{"TabInsideQuotes", u"\"/opt/a\tb/q\"", "\"/opt/a\\tb/q\""},
                      ExecCase{"EmptyArgumentKept", u"/opt/q \"\" /min", "/opt/q \"\" /min"},
                      ExecCase{"BlanksBetweenArgumentsCollapse", u"  /opt/q \t /min  ", "/opt/q /min"},
                      ExecCase{"EmptyCommand", u"", ""}),
    [](const auto& info) { return info.param.name; });

TEST(DesktopEntryText, IsAnApplicationEntryRunningTheCommand) {
    std::istringstream text(desktop_entry_text(u"\"/opt/My Apps/quillet\" /min"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    ASSERT_FALSE(lines.empty());
    // The group header has to come before the keys, so its position is checked; the keys may stand
    // in whatever order.
    EXPECT_EQ(lines.front(), "[Desktop Entry]");
    const auto has = [&](const std::string& wanted) {
        return std::find(lines.begin(), lines.end(), wanted) != lines.end();
    };
    EXPECT_TRUE(has("Type=Application"));
    EXPECT_TRUE(has("Name=quillet"));
    EXPECT_TRUE(has("Exec=\"/opt/My Apps/quillet\" /min"));
}

// Points both variables that decide the configuration folder into a scratch folder, so the tests
// never touch the real user's autostart entries.
class AutostartFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test processes that run at the same time out of
        // each other's folders.
        root_ = fs::temp_directory_path() / ("quillet-xdg-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run may have left a folder under the same process id, and a stale entry in it
        // would break the checks that no entry exists yet.
        fs::remove_all(root_);
        // Just the root is made. The config and home folders below it stay absent, so a successful
        // write proves that the missing parents are created.
        fs::create_directories(root_);
        set("XDG_CONFIG_HOME", (root_ / "config").string());
        set("HOME", (root_ / "home").string());
    }
    // The environment is not put back; a test may unset either variable because SetUp sets both
    // again before the next one.
    void TearDown() override { fs::remove_all(root_); }

    static void set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }
    // Gives the raw bytes, with no newline translation; a file that cannot be opened reads as
    // empty.
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path root_;
};

TEST_F(AutostartFolder, RoundTrip) {
    const fs::path file = root_ / "config" / "autostart" / "velkor_mouse.desktop";
    EXPECT_EQ(autostart_file(), file.string());
    EXPECT_FALSE(autostart_entry_exists());
    ASSERT_TRUE(write_autostart_entry(u"\"/opt/квиллет/quillet\" /min"));
    EXPECT_TRUE(autostart_entry_exists());
    // The file must hold the generated text byte for byte, Cyrillic path included.
    EXPECT_EQ(read(file), desktop_entry_text(u"\"/opt/квиллет/quillet\" /min"));
    // Writing again replaces the command.
    ASSERT_TRUE(write_autostart_entry(u"/opt/other /min"));
    // The newline in the searched text pins the end of the value, so leftovers of the longer first
    // command would be noticed.
    EXPECT_NE(read(file).find("Exec=/opt/other /min\n"), std::string::npos);
    EXPECT_TRUE(remove_autostart_entry());
    EXPECT_FALSE(autostart_entry_exists());
    EXPECT_FALSE(fs::exists(file));
    // Removing reports whether an entry was there to remove, so the second call gives false.
    EXPECT_FALSE(remove_autostart_entry());
    // Nothing but the entry was ever left in the folder.
    EXPECT_TRUE(fs::is_empty(root_ / "config" / "autostart"));
}

// An entry counts as present by its file, not by its content: an empty command still writes one.
TEST_F(AutostartFolder, EmptyCommandIsAnEntry) {
    ASSERT_TRUE(write_autostart_entry(u""));
    EXPECT_TRUE(autostart_entry_exists());
}

TEST_F(AutostartFolder, HomeWhenConfigFolderUnsetOrRelative) {
    const fs::path file = root_ / "home" / ".config" / "autostart" / "velkor_mouse.desktop";
    // The XDG base directory rules treat an empty value as unset and have relative paths ignored,
    // so both values must fall back to .config under HOME.
    for (const char* config : {"", "relative/config"}) {
        set("XDG_CONFIG_HOME", config);
        EXPECT_EQ(autostart_file(), file.string()) << config;
    }
    ::unsetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(write_autostart_entry(u"/opt/q /min"));
    EXPECT_TRUE(fs::is_regular_file(file));
}

// With neither variable set there is no place for an entry. The folder is an empty string, and
// each operation answers false instead of falling back to a path relative to the working
// directory.
TEST_F(AutostartFolder, NoFolderAtAll) {
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    EXPECT_EQ(autostart_folder(), "");
    EXPECT_FALSE(autostart_entry_exists());
    EXPECT_FALSE(write_autostart_entry(u"/opt/q"));
    EXPECT_FALSE(remove_autostart_entry());
}

TEST_F(AutostartFolder, FailedWriteKeepsTheFormerEntry) {
    ASSERT_TRUE(write_autostart_entry(u"/opt/first /min"));
    const fs::path file = root_ / "config" / "autostart" / "velkor_mouse.desktop";
    const std::string before = read(file);
    // A folder squatting on the partial file's name makes the new write fail half way.
    fs::create_directories(file.string() + ".partial");
    EXPECT_FALSE(write_autostart_entry(u"/opt/second /min"));
    // The first entry must survive whole, neither truncated nor replaced, since the new text goes
    // to the partial file before it takes the entry's name.
    EXPECT_EQ(read(file), before);
}

TEST_F(AutostartFolder, FolderInTheWayOfTheEntryIsNoEntry) {
    fs::create_directories(root_ / "config" / "autostart" / "velkor_mouse.desktop");
    EXPECT_FALSE(autostart_entry_exists());
    // The folder is empty, so a plain filesystem remove would delete it and report success; the
    // false shows that the kind of file is checked first.
    EXPECT_FALSE(remove_autostart_entry());
    EXPECT_FALSE(write_autostart_entry(u"/opt/q"));
}

} // namespace
} // namespace quillet::platform::xdg
