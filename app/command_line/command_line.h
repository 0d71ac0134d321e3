#pragma once
// What the command line asks before the program starts: "--help" and "--version" (and on Windows "/?", the way its
// programs are asked for help) are answered with a text for standard output, and the program ends at once, before
// it needs a display, a configuration or its lock. Any other command line starts the program, which looks only at
// its first argument, "/min" (see main.cpp), and leaves the rest to Qt.
#include <optional>
#include <string>
#include <vector>

namespace quillet::command_line {

#ifdef _WIN32
constexpr bool kWindowsConventions = true;
#else
constexpr bool kWindowsConventions = false;
#endif

// The text to print, ending in a newline, when ARGUMENTS (the command line without the program's name) ask for the
// help or the version: the first argument that asks decides. Nothing when the program is to start.
std::optional<std::string> answer(const std::vector<std::string>& arguments,
                                  bool windows_conventions = kWindowsConventions);

} // namespace quillet::command_line
