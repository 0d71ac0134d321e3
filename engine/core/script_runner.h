#pragma once
// Runs the Python script of a binding (and the script editor's test run). The engine core only dispatches to it.

#include <memory>

namespace quillet::engine {

class ScriptRunner {
public:
    virtual ~ScriptRunner() = default;
    // Runs a UTF-8 script to its end in a fresh interpreter: 0 when it ran to its end, -1 on an error.
    virtual int run(const char* utf8_script) = 0;
    // Called from another thread: makes a running script stop as soon as it can (its run then returns -1).
    virtual void interrupt() = 0;
};

// The runner the shipped engine uses.
std::unique_ptr<ScriptRunner> make_script_runner();

} // namespace quillet::engine
