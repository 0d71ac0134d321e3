#pragma once
// The freedesktop autostart entry's text: the program's command line turned into a Desktop Entry Exec value.

#include <string>
#include <string_view>
#include <vector>

namespace quillet::platform::xdg {

// Splits a command line as the program writes it: arguments apart by blanks, a double-quoted stretch keeps its
// blanks, and \" stands for a double quote (every other backslash is itself).
std::vector<std::u16string> split_command_line(std::u16string_view command);

// The Exec value (UTF-8, escaped for the file) that runs the same arguments. An argument holding a character the
// format reserves is quoted and escaped; a percent sign is doubled so no field code is read into it.
std::string exec_value(std::u16string_view command);

// The whole entry file.
std::string desktop_entry_text(std::u16string_view command);

} // namespace quillet::platform::xdg
