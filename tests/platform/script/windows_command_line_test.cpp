// Quoting words into one Windows command line, against the splitting rules of the C runtime.

#include "platform/script/windows_command_line.h"

#include <gtest/gtest.h>

namespace quillet::platform {
namespace {

TEST(WindowsCommandLine, EveryWordComesBackWhole) {
    struct Case {
        std::vector<std::string> words;
        std::string line;
    };
    const Case cases[] = {
        {{"python.exe", "-P", "-"}, "python.exe -P -"},
        {{"C:\\Program Files\\Python311\\python.exe", "-"}, "\"C:\\Program Files\\Python311\\python.exe\" -"},
        {{"C:\\Users\\Иван\\py.exe", "-3.11"}, "C:\\Users\\Иван\\py.exe -3.11"},
        {{"a", ""}, "a \"\""},
        {{"say \"hi\""}, "\"say \\\"hi\\\"\""},
        {{"a\\b"}, "a\\b"},
        {{"a\\\\b c"}, "\"a\\\\b c\""},
        {{"ends in a backslash\\"}, "\"ends in a backslash\\\\\""},
        {{"a\\\"b"}, "\"a\\\\\\\"b\""},
        {{"tab\there"}, "\"tab\there\""},
    };
    // Backslashes are doubled only where a quote follows them. In a\"b the one backslash becomes
    // two and a third escapes the quote; a trailing backslash is doubled because the closing quote
    // comes next; the two in a\\b c stay two although that word is quoted for its space.
    for (const Case& c : cases) {
        EXPECT_EQ(windows_command_line(c.words), c.line) << c.line;
    }
}

} // namespace
} // namespace quillet::platform
