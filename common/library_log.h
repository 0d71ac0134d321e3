#pragma once
// The libraries' one way of saying that something went wrong: a line on standard error, "quillet: " and the text.
// Warnings and errors are written by default; the environment variable QUILLET_LOG (error, warning, info or debug)
// sets how much, "off" silences everything. A line is written whole with one call, so lines of several threads do
// not mix.

#include <optional>
#include <string_view>

namespace quillet {

enum class LogLevel { error, warning, info, debug };

// The level a QUILLET_LOG value names; nothing for an unknown value (the default then holds).
std::optional<LogLevel> log_level_named(std::string_view name);

// Whether a line of this level is written. The setting is read once, at the first call.
bool log_enabled(LogLevel level);

void log_line(LogLevel level, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

} // namespace quillet
