#pragma once
// Runs the Python script of a binding (and the script editor's test run). The engine core only dispatches to it.

#include <memory>
#include <string>

namespace quillet::engine {

class ScriptRunner {
public:
    virtual ~ScriptRunner() = default;
    // Runs a UTF-8 script once, within its time bound: 0 when it ran to its end, -1 on an error, at the bound and
    // when it could not run at all.
    virtual int run(const char* utf8_script) = 0;
    // The script editor's test: run, with the last lines of what the script printed (its traceback when it
    // failed) in `output_tail`.
    virtual int test(const char* utf8_script, std::string& output_tail) {
        output_tail.clear();
        return run(utf8_script);
    }
    // Called from another thread: makes a running script stop at once (its run then returns -1).
    virtual void interrupt() = 0;
    // Readies what runs scripts ahead of the runs (a warm interpreter), so that a run costs a hand-over instead of
    // a start, until `cool_down`. The worker calls it when its configuration binds a script; interrupt stops it.
    virtual void warm_up() {}
    // Ends what `warm_up` readied, so that nothing of it is left. Safe from any thread, while a run is under way too.
    virtual void cool_down() {}
};

// The runner the shipped engine uses.
std::unique_ptr<ScriptRunner> make_script_runner();

} // namespace quillet::engine
