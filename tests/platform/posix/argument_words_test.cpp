// An argument line split into words as a shell splits it, with nothing a shell does beyond that.

#include "platform/posix/argument_words.h"

#include <gtest/gtest.h>

namespace quillet::platform::posix {
namespace {

// Lines are given to argument_words and its optional result is checked: a line without words gives
// an empty list, while a line with an open quote gives nullopt and a reason, so the two stay
// distinct.
TEST(ArgumentWords, SplitAsAShellWouldAndExpandNothing) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // Pieces that touch join into one word: a"b c"'d e'f gives "ab cd ef". Inside double quotes a
    // backslash is dropped before a quote, a backslash or a dollar sign and kept before n; inside
    // single quotes, or at the end of the line, it stays.
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"-v  --name x", {"-v", "--name", "x"}},
        {"\"two words\" 'and three words'", {"two words", "and three words"}},
        {"a\"b c\"'d e'f", {"ab cd ef"}},
        {"\"\" ''", {"", ""}},
        {"\"say \\\"hi\\\" \\\\ \\$x \\n\"", {"say \"hi\" \\ $x \\n"}},
        {"'back\\slash' \\'quoted\\' two\\ words", {"back\\slash", "'quoted'", "two words"}},
        {"$HOME `id` $(id) *.txt ~ a;b|c&d>e", {"$HOME", "`id`", "$(id)", "*.txt", "~", "a;b|c&d>e"}},
        {"trailing\\", {"trailing\\"}},
        {"Привет \"мир 1\"", {"Привет", "мир 1"}},
    };
    for (const Case& c : cases) {
        const auto words = argument_words(c.line);
        ASSERT_TRUE(words.has_value()) << c.line;
        EXPECT_EQ(*words, c.words) << c.line;
    }
}

TEST(ArgumentWords, AQuoteLeftOpenIsRefusedWithItsReason) {
    // In the last line the second quote is escaped, so it does not close the first.
    const std::pair<const char*, const char*> cases[] = {
        {"a 'b", "a single quote is not closed"},
        {"\"a b", "a double quote is not closed"},
        {"\"a \\\"", "a double quote is not closed"},
    };
    for (const auto& [line, why] : cases) {
        std::string reason;
        EXPECT_EQ(argument_words(line, &reason), std::nullopt) << line;
        EXPECT_EQ(reason, why) << line;
    }
}

} // namespace
} // namespace quillet::platform::posix
