#pragma once
// Running a script in a process of its own, so that the script, and everything it starts, can be ended as a whole
// without touching the process that asked: a process started with the script on its standard input (the version
// check of a candidate interpreter), or a run handed to an interpreter started ahead (every script). Whatever it
// prints goes to this process's standard error, cut after a bound, so a script that prints without end neither
// blocks on a full pipe nor fills memory.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::platform {

// A program and its arguments, in UTF-8. A program without a directory part is looked up on the search path.
struct ProcessCommand {
    std::string program;
    std::vector<std::string> arguments;

    bool operator==(const ProcessCommand& other) const {
        return program == other.program && arguments == other.arguments;
    }
};

// One started script and everything it started.
class ScriptProcess {
public:
    // Ends whatever still runs and reaps it.
    virtual ~ScriptProcess() = default;
    // Waits up to `limit` for the started program to end. Gives its exit status (non-zero when a signal ended it),
    // or nothing while it still runs. Once it has ended, everything it left running has been ended too.
    virtual std::optional<int> wait_for(std::chrono::milliseconds limit) = 0;
    // Ends the program and everything it started. Safe from any thread while another one waits.
    virtual void end() = 0;
    // Whether the interpreter said that it began the script, once the wait has given a status: a run that ended
    // without it was not run by the interpreter at all. A process `start` gave says nothing and counts as begun.
    virtual bool began() const { return true; }
    // What it printed, once the wait has given a status, when it was started to keep that (up to the bound).
    virtual std::string kept_output() const { return {}; }
    // The last lines of what a run handed to an interpreter printed (platform/script/output_tail.h), once the wait
    // has given a status: a failed script's traceback. Passed on all the same.
    virtual std::string output_tail() const { return {}; }
};

// An interpreter started ahead of the scripts it runs, one at a time, each from a fresh interpreter state: on
// POSIX a server that forks a child per script, on Windows a process waiting for its script, replaced as soon as
// it takes one. Everything a run starts ends with the run.
class Interpreter {
public:
    // Ends the run under way, if any, and the interpreter: nothing of either is left. A run handed out before may
    // outlive this object; it then ends as well.
    virtual ~Interpreter() = default;
    // Hands a script over; the run's time starts now. Null when the interpreter has ended and takes no more.
    virtual std::unique_ptr<ScriptProcess> run(std::string_view script) = 0;
};

// What a started process does with what it prints.
enum class OutputUse { passed_on, kept };

// Where this desktop keeps Python interpreters: the commands to try, best first, and the places they were
// looked for, in words for the log.
struct PythonSearch {
    std::vector<ProcessCommand> candidates;
    std::string places;
};

class ScriptProcessRunner {
public:
    virtual ~ScriptProcessRunner() = default;
    virtual PythonSearch python_candidates() = 0;
    // Starts `command` with `input` as its standard input, in a process group (POSIX) or job object (Windows) of
    // its own; null when it could not be started.
    virtual std::unique_ptr<ScriptProcess> start(const ProcessCommand& command, std::string_view input,
                                                 OutputUse use = OutputUse::passed_on) = 0;
    // Starts `python`, a Python 3.11 or newer, as an interpreter for scripts run with -P (the folder the program
    // runs in is not searched for modules), in this process's environment and folder as they are now. Null when it
    // could not be started; it may still fail to take a script (its run then has not begun).
    virtual std::unique_ptr<Interpreter> start_interpreter(const ProcessCommand& python) = 0;
};

// The runner of the system the library is built for.
std::unique_ptr<ScriptProcessRunner> make_script_process_runner();

} // namespace quillet::platform
