/*
 * Runs scripts in Python processes and turns how each one ended into 0 or -1. run and test share
 * run_keeping, which takes a Python from the locator, gets a process from hand_over and waits in
 * wait_within; the locator tries its candidates through probe, which waits the same way. mutex_
 * guards the warm interpreter and the running process, and is not held during a wait, so interrupt
 * and cool_down can act from other threads.
 */
#include "engine/script/process_script_runner.h"

#include "common/library_log.h"
#include "engine/script/script_time_bound.h"

#include <string>

namespace quillet::engine {

ProbeRun ProcessScriptRunner::probe(const platform::ProcessCommand& candidate, std::string_view script) {
    platform::ProcessCommand command = candidate;
    // A lone dash tells Python to read its program from standard input.
    command.arguments.push_back("-");
    // Destroyed last, after it is out of interrupt's reach: that ends what is left of it and reaps it.
    const std::unique_ptr<platform::ScriptProcess> process =
        processes_.start(command, script, platform::OutputUse::kept);
    ProbeRun run;
    if (process == nullptr) {
        return run;
    }
    bool interrupted = false;
    const std::optional<int> status = wait_within(*process, kProbeBound, interrupted);
    // Tested before the status, since a process ended by interrupt may still report one, which
    // would say nothing about this Python.
    if (interrupted) {
        run.ending = ProbeRun::Ending::stopped;
    } else if (!status) {
        run.ending = ProbeRun::Ending::hung;
    } else {
        run.ending = ProbeRun::Ending::ended;
        run.status = *status;
        run.output = process->kept_output();
    }
    return run;
}

std::optional<platform::ProcessCommand> ProcessScriptRunner::python() {
    return locator_.find([this](const platform::ProcessCommand& candidate, std::string_view script) {
        return probe(candidate, script);
    });
}

std::unique_ptr<platform::ScriptProcess> ProcessScriptRunner::hand_over(const platform::ProcessCommand& python,
                                                                        std::string_view script,
                                                                        std::unique_ptr<platform::Interpreter>& own) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (warm_) {
            if (interpreter_ != nullptr && interpreter_python_ == python) {
                if (std::unique_ptr<platform::ScriptProcess> run = interpreter_->run(script)) {
                    return run;
                }
            }
            // Ended (or for another Python): a fresh one takes this run and stays ready for the next.
            interpreter_ = processes_.start_interpreter(python);
            interpreter_python_ = python;
            return interpreter_ != nullptr ? interpreter_->run(script) : nullptr;
        }
    }
    // With nothing kept warm, the interpreter serves this run alone. It goes back to the caller
    // through own, because it must outlive the process returned.
    own = processes_.start_interpreter(python);
    return own != nullptr ? own->run(script) : nullptr;
}

int ProcessScriptRunner::run(const char* utf8_script) { return run_keeping(utf8_script, nullptr); }

int ProcessScriptRunner::test(const char* utf8_script, std::string& output_tail) {
    output_tail.clear();
    return run_keeping(utf8_script, &output_tail);
}

int ProcessScriptRunner::run_keeping(const char* utf8_script, std::string* output_tail) {
    if (utf8_script == nullptr) {
        return -1;
    }
    const std::optional<platform::ProcessCommand> found = python();
    if (!found) {
        return -1;
    }
    const std::chrono::milliseconds bound = script_time_bound();
    // Declared first, so destroyed last: the run ends before the interpreter that ran it.
    std::unique_ptr<platform::Interpreter> own;
    Ending ending = Ending::not_started;
    {
        const std::unique_ptr<platform::ScriptProcess> process = hand_over(*found, utf8_script, own);
        if (process != nullptr) {
            bool interrupted = false;
            const std::optional<int> status = wait_within(*process, bound, interrupted);
            if (interrupted) {
                ending = Ending::interrupted;
            } else if (!status) {
                ending = Ending::timed_out;
            } else if (!process->began()) {
                ending = Ending::not_run;
            } else {
                ending = *status == 0 ? Ending::passed : Ending::failed;
            }
            // Read only once the run has ended: until then its output is still coming in.
            if (output_tail != nullptr && status) {
                *output_tail = process->output_tail();
            }
        }
    }
    switch (ending) {
    case Ending::passed:
        return 0;
    case Ending::not_started:
    case Ending::not_run: {
        log_line(LogLevel::warning,
                 ending == Ending::not_run ? "script: %s did not run the script" : "script: %s did not start",
                 found->program.c_str());
        // Both endings point to the interpreter rather than the script, so the locator is told to
        // forget it and a kept interpreter of the same Python is dropped. warm_ stays as it is:
        // while it is set, the next hand_over starts a fresh one.
        locator_.forget(*found);
        std::lock_guard<std::mutex> lock(mutex_);
        if (interpreter_python_ == found) {
            interpreter_.reset();
        }
        return -1;
    }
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

void ProcessScriptRunner::warm_up() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set before the search, so a run that comes meanwhile already keeps the interpreter it
        // starts.
        warm_ = true;
        if (interpreter_ != nullptr) {
            return;
        }
    }
    // Called without the lock: a probe waits in wait_within, which takes mutex_ itself and would
    // deadlock.
    const std::optional<platform::ProcessCommand> found = python();
    if (!found) {
        return;
    }
    std::unique_ptr<platform::Interpreter> started = processes_.start_interpreter(*found);
    // A run may have filled interpreter_ while this one started, so it is tested again under the
    // lock. The lock is declared after `started` and so is released before an unused interpreter
    // is destroyed.
    std::lock_guard<std::mutex> lock(mutex_);
    // A cool_down meanwhile has the last word: `started` then ends here.
    if (warm_ && interpreter_ == nullptr) {
        interpreter_ = std::move(started);
        interpreter_python_ = found;
    }
}

void ProcessScriptRunner::cool_down() {
    std::unique_ptr<platform::Interpreter> ending;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        warm_ = false;
        // Moved out so that it is destroyed after the lock is released: ending it then holds up
        // neither interrupt nor a run.
        ending = std::move(interpreter_);
        interpreter_python_.reset();
    }
}

std::optional<int> ProcessScriptRunner::wait_within(platform::ScriptProcess& process, std::chrono::milliseconds bound,
                                                    bool& interrupted) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = &process;
        // Cleared for each wait, so an interrupt of an earlier run does not count against this
        // one.
        interrupted_ = false;
    }
    // Waits without the lock, or interrupt could not get in to end the process.
    const std::optional<int> status = process.wait_for(bound);
    std::lock_guard<std::mutex> lock(mutex_);
    // Cleared before the caller destroys the process, so interrupt cannot reach one that is gone.
    running_ = nullptr;
    interrupted = interrupted_;
    return status;
}

std::unique_ptr<ScriptRunner> make_script_runner() {
    // One search for Python serves every runner of the process.
    static const std::unique_ptr<platform::ScriptProcessRunner> processes = platform::make_script_process_runner();
    static PythonLocator locator(*processes);
    // Each runner is a new object with its own lock and running process, so interrupting one
    // leaves the runs of the others alone.
    return std::make_unique<ProcessScriptRunner>(*processes, locator);
}

} // namespace quillet::engine
