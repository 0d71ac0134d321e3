#pragma once
// Running a script in a process of its own: the interpreter is started with the script on its standard input, in
// a process group (POSIX) or job object (Windows) of its own, so that the script, and everything it starts, can be
// ended as a whole without touching the process that asked. Whatever it prints goes to this process's standard
// error, cut after a bound, so a script that prints without end neither blocks on a full pipe nor fills memory.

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
};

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
    // Starts `command` with `input` as its standard input; null when it could not be started.
    virtual std::unique_ptr<ScriptProcess> start(const ProcessCommand& command, std::string_view input) = 0;
};

// The runner of the system the library is built for.
std::unique_ptr<ScriptProcessRunner> make_script_process_runner();

} // namespace quillet::platform
