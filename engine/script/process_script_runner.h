#pragma once
// Script actions and the script editor's test run, each from a fresh interpreter state in a process of its own:
// nothing a script does (crash, hang, exit, fork, a thread left running) reaches the program, and the time bound
// always holds. While the engine runs with a script binding, one interpreter waits ready (`warm_up`), so a run
// costs a hand-over instead of an interpreter start; otherwise each run starts an interpreter of its own.

#include "engine/core/script_runner.h"
#include "engine/script/python_locator.h"
#include "platform/script/script_process.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

namespace quillet::engine {

class ProcessScriptRunner final : public ScriptRunner {
public:
    // How long a candidate interpreter may take to say its version.
    static constexpr std::chrono::milliseconds kProbeBound{5000};

    ProcessScriptRunner(platform::ScriptProcessRunner& processes, PythonLocator& locator)
        : processes_(processes), locator_(locator) {}
    ~ProcessScriptRunner() override { cool_down(); }

    // One run at a time: 0 when the script ran to its end (exit status 0) within the time bound, else -1: the
    // script failed, ran into the bound or was interrupted, or no interpreter ran it (none found, or the one found
    // did not run it; the log says which).
    int run(const char* utf8_script) override;
    int test(const char* utf8_script, std::string& output_tail) override;
    // Ends the running script and everything it started at once.
    void interrupt() override;
    void warm_up() override;
    void cool_down() override;

private:
    enum class Ending { passed, failed, not_started, not_run, timed_out, interrupted };

    // run, and when `output_tail` is given the end of what the script printed.
    int run_keeping(const char* utf8_script, std::string* output_tail);

    std::optional<platform::ProcessCommand> python();
    ProbeRun probe(const platform::ProcessCommand& candidate, std::string_view script);
    // The run of `script`: by the warm interpreter when one is ready for `python`, else by one of its own, kept
    // in `own` for as long as the run lasts.
    std::unique_ptr<platform::ScriptProcess> hand_over(const platform::ProcessCommand& python, std::string_view script,
                                                       std::unique_ptr<platform::Interpreter>& own);
    // Waits for the process within `bound`, where interrupt can reach it; the status, or nothing at the bound.
    std::optional<int> wait_within(platform::ScriptProcess& process, std::chrono::milliseconds bound,
                                   bool& interrupted);

    platform::ScriptProcessRunner& processes_;
    PythonLocator& locator_;
    std::mutex mutex_;
    platform::ScriptProcess* running_ = nullptr;                 // guarded by mutex_
    bool interrupted_ = false;                                   // guarded by mutex_
    bool warm_ = false;                                          // guarded by mutex_: between warm_up and cool_down
    std::unique_ptr<platform::Interpreter> interpreter_;         // guarded by mutex_: the warm one
    std::optional<platform::ProcessCommand> interpreter_python_; // guarded by mutex_: what it runs
};

} // namespace quillet::engine
