#include "app/command_line/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quillet::command_line::answer;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::MatchesRegex;

enum class Asked { kStart, kHelp, kVersion };

struct Case {
    std::vector<std::string> arguments;
    bool windows;
    Asked asked;
};

Asked what_is_answered(const Case& c) {
    const auto text = answer(c.arguments, c.windows);
    if (!text) {
        return Asked::kStart;
    }
    return text->rfind("Usage: ", 0) == 0 ? Asked::kHelp : Asked::kVersion;
}

TEST(CommandLine, AnswersHelpAndVersionAndStartsOnAnythingElse) {
    const std::vector<Case> cases = {
        {{}, false, Asked::kStart},
        {{"/min"}, false, Asked::kStart},
        {{"/min"}, true, Asked::kStart},
        {{"--help"}, false, Asked::kHelp},
        {{"--help"}, true, Asked::kHelp},
        {{"--version"}, false, Asked::kVersion},
        {{"--version"}, true, Asked::kVersion},
        // "/?" is Windows' way only: on Linux it is a path like any other.
        {{"/?"}, true, Asked::kHelp},
        {{"/?"}, false, Asked::kStart},
        // Wherever it stands; the first that asks decides.
        {{"/min", "--version"}, false, Asked::kVersion},
        {{"--version", "--help"}, false, Asked::kVersion},
        {{"--help", "--version"}, false, Asked::kHelp},
        {{"-platform", "offscreen", "--help"}, false, Asked::kHelp},
        // Near misses start the program, as any other argument does.
        {{"-help"}, false, Asked::kStart},
        {{"--HELP"}, false, Asked::kStart},
        {{"--versions"}, false, Asked::kStart},
        {{"-?"}, true, Asked::kStart},
        {{"/min --help"}, false, Asked::kStart},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments) {
            line += " [" + argument + "]";
        }
        EXPECT_EQ(what_is_answered(c), c.asked) << "arguments:" << line << (c.windows ? " (Windows)" : "");
    }
}

TEST(CommandLine, VersionIsOneLineNamingTheProgram) {
    EXPECT_THAT(*answer({"--version"}, false), MatchesRegex("quillet [0-9]+\\.[0-9]+\\.[0-9]+\n"));
}

TEST(CommandLine, HelpNamesEveryOption) {
    const std::string linux_help = *answer({"--help"}, false);
    for (const char* option : {"/min", "--help", "--version"}) {
        EXPECT_THAT(linux_help, ContainsRegex(std::string("\n  ") + option)) << option;
    }
    EXPECT_THAT(linux_help, testing::Not(HasSubstr("/?")));
    EXPECT_THAT(*answer({"/?"}, true), HasSubstr("--help, /?"));
    EXPECT_EQ(linux_help.back(), '\n');
}

} // namespace
