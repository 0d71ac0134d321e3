/*
 * Reads the script time bound from the environment; unusable values give the default and are not
 * clamped.
 */
#include "engine/script/script_time_bound.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace quillet::engine {

std::chrono::milliseconds script_time_bound() {
    const char* text = std::getenv("QUILLET_SCRIPT_TIMEOUT_MS");
    if (text == nullptr) {
        return kDefaultScriptTimeBound;
    }
    const char* end = text + std::strlen(text);
    long long value = 0;
    const auto [stop, error] = std::from_chars(text, end, value);
    // The number must fill the text: "5000ms" stops at the m and gives the default, as does 99.
    if (error != std::errc() || stop != end || value < kShortestScriptTimeBound.count() ||
        value > kLongestScriptTimeBound.count()) {
        return kDefaultScriptTimeBound;
    }
    return std::chrono::milliseconds(value);
}

} // namespace quillet::engine
