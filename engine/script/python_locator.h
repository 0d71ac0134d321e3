#pragma once
// Which Python runs the scripts: the interpreter QUILLET_PYTHON names, else the first of the system's usual ones
// that says it is Python 3.11 or newer. The one found is kept; when none is found, or the one kept stops running
// scripts, the next script looks again, so a Python installed meanwhile is used without a restart. A candidate that
// ran and said something else, or said nothing within the probe's bound, is not asked again while the program runs.

#include "platform/script/python_version.h"
#include "platform/script/script_process.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::engine {

// How a candidate's run of the version check ended.
struct ProbeRun {
    enum class Ending { ended, hung, not_started, stopped };
    Ending ending = Ending::not_started;
    int status = -1;    // when it ended
    std::string output; // what it printed, standard output and error together
};

// Runs a candidate on a script to its end within the probe's bound; stopped when the caller's run was interrupted
// meanwhile.
using Probe = std::function<ProbeRun(const platform::ProcessCommand& candidate, std::string_view script)>;

// The version a Python that ran the check said, from its output; nothing when no line of it is that answer.
std::optional<platform::PythonVersion> version_answered(std::string_view output);

class PythonLocator {
public:
    // The script each candidate runs: it prints "quillet-python X.Y.Z", a line that is not in the script itself,
    // so a program that echoes its input does not pass for Python.
    static constexpr std::string_view kVersionCheck =
        "import sys\nprint('quillet-python', '.'.join(map(str, sys.version_info[:3])))\n";

    explicit PythonLocator(platform::ScriptProcessRunner& processes) : processes_(processes) {}

    // Nothing when no candidate passes (the reason is logged, once per locator) or the probe was stopped.
    std::optional<platform::ProcessCommand> find(const Probe& probe);
    // Drops the kept interpreter when it is this one.
    void forget(const platform::ProcessCommand& interpreter);

private:
    enum class Verdict { passed, refused, retried, stopped };
    // Asks one candidate; `why` gets the reason it did not pass.
    static Verdict ask(const Probe& probe, const platform::ProcessCommand& candidate, std::string& why);
    // Why the candidate was refused earlier in this run of the program; nothing when it was not.
    std::optional<std::string> refusal_of(const platform::ProcessCommand& candidate);

    struct Refusal {
        platform::ProcessCommand candidate;
        std::string why;
    };

    platform::ScriptProcessRunner& processes_;
    std::mutex mutex_;
    std::optional<platform::ProcessCommand> found_; // guarded by mutex_
    std::vector<Refusal> refused_;                  // guarded by mutex_
    std::atomic<bool> reported_{false};
};

} // namespace quillet::engine
