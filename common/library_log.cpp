/*
 * Writes printf-style messages to standard error when their level is within a threshold taken from
 * the environment. log_line asks log_enabled first, so a suppressed message costs no formatting.
 */
#include "common/library_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace quillet {

namespace {

// Below every level: QUILLET_LOG=off.
constexpr int kSilent = -1;

int threshold_from_environment() {
    const char* value = std::getenv("QUILLET_LOG");
    if (value == nullptr) {
        return static_cast<int>(LogLevel::warning);
    }
    const std::string_view name(value);
    if (name == "off") {
        return kSilent;
    }
    return static_cast<int>(log_level_named(name).value_or(LogLevel::warning));
}

} // namespace

std::optional<LogLevel> log_level_named(std::string_view name) {
    if (name == "error") {
        return LogLevel::error;
    }
    if (name == "warning") {
        return LogLevel::warning;
    }
    if (name == "info") {
        return LogLevel::info;
    }
    if (name == "debug") {
        return LogLevel::debug;
    }
    return std::nullopt;
}

bool log_enabled(LogLevel level) {
    // A static local is initialised once even when several threads arrive together. Levels count
    // up from error at 0: with info (2) a warning (1) passes and debug (3) does not, while kSilent
    // lies below them all.
    static const int threshold = threshold_from_environment();
    return static_cast<int>(level) <= threshold;
}

void log_line(LogLevel level, const char* format, ...) {
    if (!log_enabled(level)) {
        return;
    }
    char text[1024];
    std::va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (length < 0) {
        return; // a format the C library cannot render has nowhere else to go
    }
    // A text of more than 1023 characters arrives here cut short, but still terminated.
    std::fprintf(stderr, "quillet: %s\n", text);
}

} // namespace quillet
