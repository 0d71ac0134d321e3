#pragma once
// The script editor's test run is bounded in time, so a script that never ends cannot hold the window for ever.

#include "engine/core/script_runner.h"

#include <chrono>

namespace quillet::engine {

constexpr std::chrono::milliseconds kDefaultScriptTimeBound{10000};

// The bound of a test run: the environment variable QUILLET_SCRIPT_TIMEOUT_MS (a positive number of
// milliseconds), read at every call, else the default.
std::chrono::milliseconds script_time_bound();

// Runs the script; when it still runs after `bound`, it is interrupted (again and again until it gives up) and
// the result is the runner's result, -1 for an interrupted script.
int run_script_within(ScriptRunner& runner, const char* utf8_script, std::chrono::milliseconds bound);

} // namespace quillet::engine
