#pragma once
// Script actions and the script editor's test run, each in a Python process of its own: nothing a script does
// (crash, hang, exit, fork, a thread left running) reaches the program, and the time bound always holds.

#include "engine/core/script_runner.h"
#include "engine/script/python_locator.h"
#include "platform/script/script_process.h"

#include <chrono>
#include <mutex>

namespace quillet::engine {

class ProcessScriptRunner final : public ScriptRunner {
public:
    // How long a candidate interpreter may take to say its version.
    static constexpr std::chrono::milliseconds kProbeBound{5000};

    ProcessScriptRunner(platform::ScriptProcessRunner& processes, PythonLocator& locator)
        : processes_(processes), locator_(locator) {}

    // One run at a time: 0 when the interpreter exited with status 0 within the time bound, else -1 (also when
    // there is no interpreter).
    int run(const char* utf8_script) override;
    // Ends the running script and everything it started at once.
    void interrupt() override;

private:
    enum class Ending { passed, failed, not_started, timed_out, interrupted };
    Ending run_within(const platform::ProcessCommand& command, std::string_view input, std::chrono::milliseconds bound);

    platform::ScriptProcessRunner& processes_;
    PythonLocator& locator_;
    std::mutex mutex_;
    platform::ScriptProcess* running_ = nullptr; // guarded by mutex_
    bool interrupted_ = false;                   // guarded by mutex_
};

} // namespace quillet::engine
