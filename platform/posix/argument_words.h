#pragma once
// An argument line split into the words a program gets, as a POSIX shell would split it but with nothing a shell
// would do beyond that: blanks separate words; 'single quotes' keep everything literally; "double quotes" keep
// everything but a backslash before " \ $ ` (which stands for that character); a backslash outside quotes stands
// for the next character. Nothing is expanded, substituted or globbed: $HOME, `cmd`, * and ; are plain text.

#include <optional>
#include <string>
#include <vector>

namespace quillet::platform::posix {

// The words of `line` (UTF-8); nothing when a quote is left open, and `reason` then says which.
std::optional<std::vector<std::string>> argument_words(const std::string& line, std::string* reason = nullptr);

} // namespace quillet::platform::posix
