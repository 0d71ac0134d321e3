#pragma once
// Which Python runs the scripts: the interpreter QUILLET_PYTHON names, else the first of the system's usual ones
// that is Python 3.11 or newer. The one found is kept; when none is found, or the one kept no longer starts, the
// next script looks again, so a Python installed meanwhile is used without a restart.

#include "platform/script/script_process.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>

namespace quillet::engine {

enum class ProbeResult { passed, failed, stopped };

// Runs a candidate on a script to its end: passed when it exited with status 0, stopped when the caller's run was
// interrupted meanwhile.
using Probe = std::function<ProbeResult(const platform::ProcessCommand& candidate, std::string_view script)>;

class PythonLocator {
public:
    // The script each candidate must pass.
    static constexpr std::string_view kVersionCheck = "import sys\nsys.exit(0 if sys.version_info >= (3, 11) else 1)\n";

    explicit PythonLocator(platform::ScriptProcessRunner& processes) : processes_(processes) {}

    // Nothing when no candidate passes (the reason is logged, once per locator) or the probe was stopped.
    std::optional<platform::ProcessCommand> find(const Probe& probe);
    // Drops the kept interpreter when it is this one.
    void forget(const platform::ProcessCommand& interpreter);

private:
    platform::ScriptProcessRunner& processes_;
    std::mutex mutex_;
    std::optional<platform::ProcessCommand> found_; // guarded by mutex_
    std::atomic<bool> reported_{false};
};

} // namespace quillet::engine
