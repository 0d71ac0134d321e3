/*
 * Finds the interpreter that scripts run on by running a small version check on each candidate and
 * reading what it prints. A search walks the candidates in order, skips those refused earlier, and
 * lets the verdict on each probe decide whether to keep it, refuse it for good, leave it for a
 * later search or stop. The kept interpreter and the refusals share one mutex, which is free while
 * a probe runs, so two callers may probe the same candidate at once.
 */
#include "engine/script/python_locator.h"

#include "common/library_log.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace quillet::engine {
namespace {

// The trailing space belongs to the match: "quillet-python 3.12.1" leaves exactly "3.12.1" to
// parse.
constexpr std::string_view kAnswer = "quillet-python ";

std::string version_text(const platform::PythonVersion& version) {
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.micro);
}

} // namespace

// Goes line by line because the output also holds standard error, so a warning printed before the
// answer does not hide it.
std::optional<platform::PythonVersion> version_answered(std::string_view output) {
    while (!output.empty()) {
        const std::size_t end = output.find('\n');
        std::string_view line = output.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.substr(0, kAnswer.size()) == kAnswer) {
            if (const auto version = platform::parse_python_version(line.substr(kAnswer.size()))) {
                return version;
            }
        }
        // Must come before the removal below: npos + 1 wraps to 0, which would remove nothing and
        // read the last line for ever.
        if (end == std::string_view::npos) {
            break;
        }
        output.remove_prefix(end + 1);
    }
    return std::nullopt;
}

PythonLocator::Verdict PythonLocator::ask(const Probe& probe, const platform::ProcessCommand& candidate,
                                          std::string& why) {
    const ProbeRun run = probe(candidate, kVersionCheck);
    switch (run.ending) {
    case ProbeRun::Ending::stopped:
        return Verdict::stopped;
    // Not stored as a refusal, so the next search tries this candidate again.
    case ProbeRun::Ending::not_started:
        why = candidate.program + " did not start";
        return Verdict::retried;
    case ProbeRun::Ending::hung:
        why = candidate.program + " did not say its version in time";
        return Verdict::refused;
    case ProbeRun::Ending::ended:
        break;
    }
    // A matching line does not count when the process ended with a non-zero status.
    const std::optional<platform::PythonVersion> version =
        run.status == 0 ? version_answered(run.output) : std::nullopt;
    if (!version) {
        why = candidate.program + " is not Python: it did not say its version";
        return Verdict::refused;
    }
    if (!platform::runs_scripts(*version)) {
        why = candidate.program + " is Python " + version_text(*version) + ", older than 3.11";
        return Verdict::refused;
    }
    return Verdict::passed;
}

std::optional<std::string> PythonLocator::refusal_of(const platform::ProcessCommand& candidate) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto refusal = std::find_if(refused_.begin(), refused_.end(),
                                      [&](const Refusal& refused) { return refused.candidate == candidate; });
    return refusal != refused_.end() ? std::optional<std::string>(refusal->why) : std::nullopt;
}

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
    // A variable set to an empty string counts as unset. A named interpreter is the only
    // candidate, with no fallback to the system's ones.
    if (named != nullptr && *named != '\0') {
        search = platform::PythonSearch{{platform::ProcessCommand{named, {}}}, "the interpreter QUILLET_PYTHON names"};
    } else {
        search = processes_.python_candidates();
    }
    std::string reasons;
    for (const platform::ProcessCommand& candidate : search.candidates) {
        if (const std::optional<std::string> refusal = refusal_of(candidate)) {
            reasons += "; " + *refusal;
            continue;
        }
        std::string why;
        switch (ask(probe, candidate, why)) {
        case Verdict::passed: {
            std::lock_guard<std::mutex> lock(mutex_);
            found_ = candidate;
            return candidate;
        }
        // Leaves without logging, so `reported_` stays unset and a later real failure still gets
        // its one warning.
        case Verdict::stopped:
            return std::nullopt;
        case Verdict::refused: {
            std::lock_guard<std::mutex> lock(mutex_);
            refused_.push_back(Refusal{candidate, why});
            break;
        }
        case Verdict::retried:
            break;
        }
        // Each reason brings its own "; ", so the list can follow the searched places directly in
        // the message.
        reasons += "; " + why;
    }
    if (!reported_.exchange(true)) {
        log_line(LogLevel::warning,
                 "scripts cannot run: no Python 3.11 or newer (looked for %s%s); QUILLET_PYTHON can name one",
                 search.places.c_str(), reasons.c_str());
    }
    return std::nullopt;
}

void PythonLocator::forget(const platform::ProcessCommand& interpreter) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Another caller may have kept a different interpreter meanwhile; a late call about the old
    // one must not drop it.
    if (found_ == interpreter) {
        found_.reset();
    }
}

} // namespace quillet::engine
