#pragma once
// The interpreter's version as it says it, "3.11.7": scripts need Python 3.11 or newer (-P, and the language
// the examples use).

#include <optional>
#include <string_view>

namespace quillet::platform {

struct PythonVersion {
    int major = 0;
    int minor = 0;
    int micro = 0;
};

// "X.Y.Z" in decimal, nothing before or after; nothing for any other text.
std::optional<PythonVersion> parse_python_version(std::string_view text);
bool runs_scripts(const PythonVersion& version);

} // namespace quillet::platform
