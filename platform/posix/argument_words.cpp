/*
 * Splits a line in one pass, gathering bytes into the current word until an unquoted blank or the
 * end of the line finishes it. Quoted and plain pieces that touch join, so a'b c'd gives the
 * single word "ab cd". An open quote fails the whole line.
 */
#include "platform/posix/argument_words.h"

#include <cstring>

namespace quillet::platform::posix {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

} // namespace

std::optional<std::vector<std::string>> argument_words(const std::string& line, std::string* reason) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;
    std::size_t i = 0;
    const auto fail = [reason](const char* why) -> std::optional<std::vector<std::string>> {
        if (reason != nullptr) {
            *reason = why;
        }
        return std::nullopt;
    };
    while (i < line.size()) {
        const char c = line[i];
        if (is_blank(c)) {
            if (in_word) {
                words.push_back(word);
                word.clear();
                in_word = false;
            }
            ++i;
            continue;
        }
        // Set by an opening quote too, so '' yields an empty word; testing word.empty() instead
        // would lose it.
        in_word = true;
        if (c == '\'') {
            const std::size_t end = line.find('\'', i + 1);
            if (end == std::string::npos) {
                return fail("a single quote is not closed");
            }
            word.append(line, i + 1, end - i - 1);
            i = end + 1;
        } else if (c == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') {
                // Before any other character the backslash is kept: "a\n" in double quotes gives
                // a, backslash, n.
                if (line[i] == '\\' && i + 1 < line.size() && std::strchr("\"\\$`", line[i + 1]) != nullptr) {
                    ++i;
                }
                word.push_back(line[i]);
                ++i;
            }
            if (i >= line.size()) {
                return fail("a double quote is not closed");
            }
            ++i;
        } else if (c == '\\' && i + 1 < line.size()) {
            // A backslash that ends the line has nothing to stand for and is kept by the branch
            // below.
            word.push_back(line[i + 1]);
            i += 2;
        } else {
            word.push_back(c);
            ++i;
        }
    }
    if (in_word) {
        words.push_back(word);
    }
    return words;
}

} // namespace quillet::platform::posix
