#include "engine/script/python_locator.h"

#include "common/library_log.h"

#include <cstdlib>
#include <string>

namespace quillet::engine {

std::optional<platform::ProcessCommand> PythonLocator::find(const Probe& probe) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (found_) {
            return found_;
        }
    }
    // Probed without the lock: a stop of one caller must not wait for another caller's probe.
    platform::PythonSearch search;
    const char* named = std::getenv("QUILLET_PYTHON");
    if (named != nullptr && *named != '\0') {
        search = platform::PythonSearch{{platform::ProcessCommand{named, {}}}, "the interpreter QUILLET_PYTHON names"};
    } else {
        search = processes_.python_candidates();
    }
    std::string refused;
    for (const platform::ProcessCommand& candidate : search.candidates) {
        switch (probe(candidate, kVersionCheck)) {
        case ProbeResult::passed: {
            std::lock_guard<std::mutex> lock(mutex_);
            found_ = candidate;
            return candidate;
        }
        case ProbeResult::stopped:
            return std::nullopt;
        case ProbeResult::failed:
            refused += "; " + candidate.program + " did not start or is older than 3.11";
            break;
        }
    }
    if (!reported_.exchange(true)) {
        log_line(LogLevel::warning,
                 "scripts cannot run: no Python 3.11 or newer (looked for %s%s); QUILLET_PYTHON can name one",
                 search.places.c_str(), refused.c_str());
    }
    return std::nullopt;
}

void PythonLocator::forget(const platform::ProcessCommand& interpreter) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (found_ == interpreter) {
        found_.reset();
    }
}

} // namespace quillet::engine
