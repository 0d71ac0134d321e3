#include "platform/script/windows_command_line.h"

namespace quillet::platform {
namespace {

// Backslashes are literal except in a run that ends at a quote: there each pair stands for one backslash and an odd
// one escapes the quote. Inside the quotes a word gets, that includes the closing quote.
void append_quoted(std::string& line, const std::string& word) {
    if (!word.empty() && word.find_first_of(" \t\n\v\"") == std::string::npos) {
        line += word;
        return;
    }
    line += '"';
    std::size_t backslashes = 0;
    for (const char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        line += c;
    }
    line.append(2 * backslashes, '\\');
    line += '"';
}

} // namespace

std::string windows_command_line(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty()) {
            line += ' ';
        }
        append_quoted(line, word);
    }
    return line;
}

} // namespace quillet::platform
