#pragma once
// Writing the command line's answer where the user typed the command.
#include <string>

namespace quillet::command_line {

// Writes TEXT to standard output. On Windows quillet.exe is a windowed program, which gets no console of its own:
// unless its output was redirected, the text goes to the console of the command prompt it was started from, if any.
// Returns false, after saying why on standard error where it can, when the text could not be written.
bool write_standard_output(const std::string& text);

} // namespace quillet::command_line
