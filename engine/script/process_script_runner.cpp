#include "engine/script/process_script_runner.h"

#include "common/library_log.h"
#include "engine/script/script_time_bound.h"

#include <string>

namespace quillet::engine {

int ProcessScriptRunner::run(const char* utf8_script) {
    if (utf8_script == nullptr) {
        return -1;
    }
    const std::optional<platform::ProcessCommand> python =
        locator_.find([this](const platform::ProcessCommand& candidate, std::string_view check) {
            platform::ProcessCommand command = candidate;
            command.arguments.push_back("-");
            switch (run_within(command, check, kProbeBound)) {
            case Ending::passed:
                return ProbeResult::passed;
            case Ending::interrupted:
                return ProbeResult::stopped;
            default:
                return ProbeResult::failed;
            }
        });
    if (!python) {
        return -1;
    }
    // -P: the folder the program runs in is not searched for modules, as it never was for the scripts.
    platform::ProcessCommand command = *python;
    command.arguments.insert(command.arguments.end(), {"-P", "-"});
    const std::chrono::milliseconds bound = script_time_bound();
    switch (run_within(command, utf8_script, bound)) {
    case Ending::passed:
        return 0;
    case Ending::not_started:
        log_line(LogLevel::warning, "script: %s did not start", python->program.c_str());
        locator_.forget(*python);
        return -1;
    case Ending::timed_out:
        log_line(LogLevel::info, "script ended at its time bound of %s ms", std::to_string(bound.count()).c_str());
        return -1;
    default:
        return -1;
    }
}

void ProcessScriptRunner::interrupt() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (running_ != nullptr) {
        interrupted_ = true;
        running_->end();
    }
}

ProcessScriptRunner::Ending ProcessScriptRunner::run_within(const platform::ProcessCommand& command,
                                                            std::string_view input, std::chrono::milliseconds bound) {
    // Destroyed last, after it is out of interrupt's reach: that ends what is left of it and reaps it.
    const std::unique_ptr<platform::ScriptProcess> process = processes_.start(command, input);
    if (process == nullptr) {
        return Ending::not_started;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = process.get();
        interrupted_ = false;
    }
    const std::optional<int> status = process->wait_for(bound);
    bool interrupted = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = nullptr;
        interrupted = interrupted_;
    }
    if (interrupted) {
        return Ending::interrupted;
    }
    if (!status) {
        return Ending::timed_out;
    }
    return *status == 0 ? Ending::passed : Ending::failed;
}

std::unique_ptr<ScriptRunner> make_script_runner() {
    // One search for Python serves every runner of the process.
    static const std::unique_ptr<platform::ScriptProcessRunner> processes = platform::make_script_process_runner();
    static PythonLocator locator(*processes);
    return std::make_unique<ProcessScriptRunner>(*processes, locator);
}

} // namespace quillet::engine
