// The end of a script's output that a failed test shows.

#include "platform/script/output_tail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet::platform {
namespace {

// Output is added in chunks that need not end at line breaks, and the text is the end of it that
// fits the bound in bytes.
TEST(OutputTail, KeepsTheLastWholeLinesWithinItsBound) {
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        std::size_t bytes;
        const char* tail;
    };
    // In the second case the last 20 of 29 bytes begin with "9" and a line break, the rest of a
    // cut line, so 18 bytes remain. The third has no line break to cut at.
    const Case cases[] = {
        {"all of it, when it fits",
         {"Traceback:\n", "  line 1\n", "ZeroDivisionError\n"},
         64,
         "Traceback:\n  line 1\nZeroDivisionError\n"},
        {"a line cut at its front is left out", {"0123456789\nabc\n", "ValueError: x\n"}, 20, "abc\nValueError: x\n"},
        {"the one line left is kept cut", {"xxxxxxxxxxxxxxxxxxxxxxxxxx", "yyyy"}, 8, "xxxxyyyy"},
        {"nothing printed", {}, 8, ""},
    };
    for (const Case& c : cases) {
        OutputTail tail(c.bytes);
        for (const std::string& chunk : c.chunks) {
            tail.add(chunk);
        }
        EXPECT_EQ(tail.text(), c.tail) << c.name;
    }
}

} // namespace
} // namespace quillet::platform
