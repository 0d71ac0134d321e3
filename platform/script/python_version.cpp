#include "platform/script/python_version.h"

#include <charconv>

namespace quillet::platform {
namespace {

// One decimal number, then `end` (or the end of the text when `end` is zero); moves `text` past both.
std::optional<int> number(std::string_view& text, char end) {
    int value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const std::size_t used = static_cast<std::size_t>(stop - text.data());
    if (error != std::errc() || used == 0 || text[0] == '+' || value < 0) {
        return std::nullopt;
    }
    text.remove_prefix(used);
    if (end == '\0') {
        return text.empty() ? std::optional<int>(value) : std::nullopt;
    }
    if (text.empty() || text[0] != end) {
        return std::nullopt;
    }
    text.remove_prefix(1);
    return value;
}

} // namespace

std::optional<PythonVersion> parse_python_version(std::string_view text) {
    const std::optional<int> major = number(text, '.');
    const std::optional<int> minor = major ? number(text, '.') : std::nullopt;
    const std::optional<int> micro = minor ? number(text, '\0') : std::nullopt;
    if (!micro) {
        return std::nullopt;
    }
    return PythonVersion{*major, *minor, *micro};
}

bool runs_scripts(const PythonVersion& version) {
    return version.major > 3 || (version.major == 3 && version.minor >= 11);
}

} // namespace quillet::platform
