#pragma once
// Every script run is bounded in time, so a script that never ends can hold neither the script editor nor the
// engine's worker for ever.

#include <chrono>

namespace quillet::engine {

constexpr std::chrono::milliseconds kDefaultScriptTimeBound{10000};
constexpr std::chrono::milliseconds kShortestScriptTimeBound{100};
constexpr std::chrono::milliseconds kLongestScriptTimeBound{24 * 60 * 60 * 1000};

// The bound of a script run: the environment variable QUILLET_SCRIPT_TIMEOUT_MS, a whole number of milliseconds
// between the shortest and the longest bound, read at every call; anything else gives the default.
std::chrono::milliseconds script_time_bound();

} // namespace quillet::engine
