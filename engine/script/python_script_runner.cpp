// Script actions and the script editor's test run in an embedded CPython. Every script gets a whole interpreter
// life of its own, so nothing it defines or imports survives into the next one.

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "engine/core/script_runner.h"

#include <condition_variable>
#include <mutex>

namespace quillet::engine {

namespace {

class PythonScriptRunner;

// The interpreter is one per process, so the worker's script action and the editor's test run take turns. This
// lock guards whose turn it is and which thread runs the script; interrupt() holds it while it takes Python's
// GIL, so the script's thread lets go of the GIL before it takes this lock.
std::mutex turn_mutex;
std::condition_variable turn_changed;
bool interpreter_taken = false;
const PythonScriptRunner* active_runner = nullptr;
bool interpreter_up = false;
bool stop_requested = false;
PyThreadState* script_state = nullptr;

// Once a script is asked to stop, every line it reaches raises again, so an `except:` inside its loop cannot keep
// it going; the handler's own lines raise too and the stop unwinds the whole script.
int raise_on_every_line(PyObject*, PyFrameObject*, int what, PyObject*) {
    if (what != PyTrace_LINE && what != PyTrace_CALL) {
        return 0;
    }
    PyErr_SetString(PyExc_KeyboardInterrupt, "script stopped");
    return -1;
}

// Raises KeyboardInterrupt in every thread of the script at its next bytecode; it is no Exception, so
// `except Exception` lets it through. A thread the script started and left running would otherwise keep the
// interpreter's end waiting for it. The script's own thread also raises on every further line; the threads it
// started do not, since their exit through the threading module's handlers must stay possible.
// Called with turn_mutex held, with or without the GIL.
void raise_stop_in_script(bool holding_gil) {
    const PyGILState_STATE state = holding_gil ? PyGILState_UNLOCKED : PyGILState_Ensure();
    PyThreadState* caller = PyThreadState_Get();
    for (PyThreadState* thread = PyInterpreterState_ThreadHead(PyThreadState_GetInterpreter(script_state));
         thread != nullptr; thread = PyThreadState_Next(thread)) {
        if (thread != caller || holding_gil) {
            PyThreadState_SetAsyncExc(thread->thread_id, PyExc_KeyboardInterrupt);
        }
    }
    // The only way in this Python to trace a thread other than the caller's.
    _PyEval_SetTrace(script_state, raise_on_every_line, nullptr);
    if (!holding_gil) {
        PyGILState_Release(state);
    }
}

void write_to_python_stderr(PyObject* object) {
    PyObject* stream = PySys_GetObject("stderr");
    if (stream != nullptr && stream != Py_None && PyFile_WriteObject(object, stream, Py_PRINT_RAW) == 0) {
        PyFile_WriteString("\n", stream);
    }
    PyErr_Clear();
}

// SystemExit would make the interpreter end the whole program. A plain exit counts as the script's normal end;
// a non-zero status or a message is its error, and the message is written where the interpreter writes it.
int system_exit_result() {
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    int result = -1;
    PyObject* code = value != nullptr ? PyObject_GetAttrString(value, "code") : nullptr;
    if (code == Py_None) {
        result = 0;
    } else if (code == nullptr) {
        PyErr_Clear();
    } else if (PyLong_Check(code)) {
        int overflow = 0;
        const long status = PyLong_AsLongAndOverflow(code, &overflow);
        result = (overflow == 0 && status == 0) ? 0 : -1;
    } else {
        write_to_python_stderr(code);
    }
    PyErr_Clear();
    Py_XDECREF(code);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    return result;
}

// time.sleep waits inside C, where a stop cannot reach it; a script that pauses between its keys would hold the
// editor's test run or the engine's stop for as long as it sleeps. The same sleep in short steps ends at the
// same deadline and lets a stop in between them.
constexpr const char* kSleepInSteps = R"(
def _sleep_in_steps():
    import time
    whole_sleep = time.sleep
    clock = time.monotonic

    def sleep(secs, /):
        if secs < 0:
            raise ValueError("sleep length must be non-negative")
        deadline = clock() + secs
        while True:
            left = deadline - clock()
            if not left > 0:
                if left != left:
                    whole_sleep(left)
                return
            whole_sleep(min(left, 0.05))

    sleep.__doc__ = whole_sleep.__doc__
    time.sleep = sleep

_sleep_in_steps()
)";

void make_sleep_stoppable() {
    PyObject* globals = PyDict_New();
    PyObject* result = nullptr;
    if (globals != nullptr && PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins()) == 0) {
        result = PyRun_StringFlags(kSleepInSteps, Py_file_input, globals, globals, nullptr);
    }
    if (result == nullptr) {
        // The script still runs, with a sleep that only ends at its deadline.
        PyErr_Clear();
    }
    Py_XDECREF(result);
    Py_XDECREF(globals);
}

// A new reference to the module's result, or null with the script's exception set.
PyObject* run_in_main_module(const char* utf8_script) {
    PyObject* main_module = PyImport_AddModule("__main__");
    if (main_module == nullptr) {
        return nullptr;
    }
    PyObject* globals = PyModule_GetDict(main_module);
    return PyRun_StringFlags(utf8_script, Py_file_input, globals, globals, nullptr);
}

int outcome_of(PyObject* result) {
    if (result != nullptr) {
        Py_DECREF(result);
        return 0;
    }
    if (PyErr_ExceptionMatches(PyExc_SystemExit)) {
        return system_exit_result();
    }
    PyErr_Print();
    return -1;
}

class PythonScriptRunner final : public ScriptRunner {
public:
    int run(const char* utf8_script) override {
        if (utf8_script == nullptr || !take_turn()) {
            return -1;
        }
        // No signal handlers: the program that embeds us keeps its own.
        Py_InitializeEx(0);
        make_sleep_stoppable();
        {
            std::lock_guard<std::mutex> lock(turn_mutex);
            interpreter_up = true;
            script_state = PyThreadState_Get();
            if (stop_requested) {
                raise_stop_in_script(true);
            }
        }
        PyObject* result = run_in_main_module(utf8_script);
        Py_BEGIN_ALLOW_THREADS {
            // From here on a stop has nothing left to stop.
            std::lock_guard<std::mutex> lock(turn_mutex);
            interpreter_up = false;
            stop_requested = false;
        }
        Py_END_ALLOW_THREADS;
        // A stop that came as the script ended must not hit the printing of its traceback.
        PyThreadState_SetAsyncExc(script_state->thread_id, nullptr);
        PyEval_SetTrace(nullptr, nullptr);
        const int outcome = outcome_of(result);
        Py_FinalizeEx();
        {
            std::lock_guard<std::mutex> lock(turn_mutex);
            interpreter_taken = false;
            active_runner = nullptr;
        }
        turn_changed.notify_all();
        return outcome;
    }

    void interrupt() override {
        {
            std::lock_guard<std::mutex> lock(turn_mutex);
            if (active_runner == this) {
                stop_requested = true;
                if (interpreter_up) {
                    raise_stop_in_script(false);
                }
                return;
            }
            if (!waiting_) {
                return;
            }
            gave_up_ = true;
        }
        turn_changed.notify_all();
    }

private:
    // Waits while the other runner's script runs; an interrupt meanwhile ends the wait and the run fails, so a
    // time-bounded test run never waits for a script it cannot stop.
    bool take_turn() {
        std::unique_lock<std::mutex> lock(turn_mutex);
        waiting_ = true;
        gave_up_ = false;
        turn_changed.wait(lock, [&] { return !interpreter_taken || gave_up_; });
        waiting_ = false;
        if (gave_up_) {
            return false;
        }
        interpreter_taken = true;
        active_runner = this;
        stop_requested = false;
        return true;
    }

    // Guarded by turn_mutex.
    bool waiting_ = false;
    bool gave_up_ = false;
};

} // namespace

std::unique_ptr<ScriptRunner> make_script_runner() { return std::make_unique<PythonScriptRunner>(); }

} // namespace quillet::engine
