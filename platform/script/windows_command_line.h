#pragma once
// Windows hands a program one command line, which the program's C runtime splits into words again. Each word is
// quoted so that the split gives back exactly the words given, whatever blanks, quotes or backslashes they hold.

#include <string>
#include <vector>

namespace quillet::platform {

std::string windows_command_line(const std::vector<std::string>& words);

} // namespace quillet::platform
