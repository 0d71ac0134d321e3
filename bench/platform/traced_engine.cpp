/*
 * Puts a stamping layer on both sides of the engine: a sink in front of it sees each mouse event
 * going in, and a wrapped desktop behind it sees the worker wake and act. Both forward to the real
 * object and report to note(), which may be called from different threads and so keeps the steps
 * under a mutex. A caller clears the steps, makes one press and then reads them.
 */
#include "bench/platform/traced_engine.h"

#include "platform/x11/x11_backend.h"

namespace quillet::bench {

using platform::HookScope;
using platform::InputSink;
using platform::Verdict;

// Stamps the presses the engine is handed and answers them as the engine does.
class TracedEngine::Sink : public InputSink {
public:
    Sink(TracedEngine& trace, InputSink& engine) : trace_(trace), engine_(engine) {}
    Verdict on_keyboard(const KeyEvent& event) override { return engine_.on_keyboard(event); }
    Verdict on_mouse(const MouseEvent& event) override {
        // Whatever is neither a move nor a release counts as a press, so the release that follows
        // leaves no stamp.
        const bool press = event.action != MouseAction::move && event.action != MouseAction::release;
        if (press) {
            trace_.note(&PressSteps::handed);
        }
        // The worker can wake before this call returns, so its stamp may be earlier than the
        // queued one.
        const Verdict verdict = engine_.on_mouse(event);
        if (press) {
            trace_.note(&PressSteps::queued);
        }
        return verdict;
    }

private:
    TracedEngine& trace_;
    InputSink& engine_;
};

// The X11 backend, passed through, with the mouse hook's answers, the worker's wake-ups and its first injection or
// start stamped.
class TracedEngine::Parts : public platform::InputHooks,
                            public platform::Output,
                            public platform::ProgramStart,
                            public platform::Clock {
public:
    explicit Parts(TracedEngine& trace) : trace_(trace) {}

    platform::Desktop desktop() {
        // This object stands in for the hooks, output, program start and clock; the keyboard,
        // foreground and clipboard are the backend's own.
        return platform::Desktop{*this, x11_.keyboard, x11_.foreground, *this, x11_.clipboard, *this, *this, nullptr};
    }

    std::intptr_t install_keyboard_hook(InputSink& sink, HookScope scope) override {
        return x11_.hooks.install_keyboard_hook(sink, scope);
    }
    std::intptr_t install_mouse_hook(InputSink& sink, HookScope scope) override {
        // Kept in a member because the hook gets only a reference to it.
        mouse_sink_ = std::make_unique<Sink>(trace_, sink);
        return x11_.hooks.install_mouse_hook(*mouse_sink_, scope);
    }
    bool remove_keyboard_hook() override { return x11_.hooks.remove_keyboard_hook(); }
    bool remove_mouse_hook() override { return x11_.hooks.remove_mouse_hook(); }
    void set_bound_codes(const std::vector<uint32_t>& codes) override { x11_.hooks.set_bound_codes(codes); }
    std::unique_ptr<platform::PreparedInput> prepare(const std::vector<platform::InjectedInput>& inputs) override {
        return x11_.output.prepare(inputs);
    }
    void send(const platform::PreparedInput& prepared, uint32_t time) override {
        // Stamped after the call returns, so the step includes the time spent sending.
        x11_.output.send(prepared, time);
        trace_.note(&PressSteps::flushed);
    }
    void open(platform::Opening what, const std::u16string& path) override {
        x11_.programs.open(what, path);
        trace_.note(&PressSteps::flushed);
    }
    void start(const std::u16string& program, const std::u16string& argument_line) override {
        x11_.programs.start(program, argument_line);
        trace_.note(&PressSteps::flushed);
    }
    uint64_t now_ms() override { return x11_.clock.now_ms(); }
    bool wait_until(uint64_t deadline_ms, platform::WakeSignal& wake) override {
        const bool woken = x11_.clock.wait_until(deadline_ms, wake);
        // A wait that returns false, with no wake-up reported, leaves no stamp.
        if (woken) {
            trace_.note(&PressSteps::worker_awake);
        }
        return woken;
    }

private:
    TracedEngine& trace_;
    platform::x11::X11Backend backend_;
    // Must stay declared after backend_, which it is initialised from.
    const platform::Desktop x11_ = backend_.desktop();
    std::unique_ptr<Sink> mouse_sink_;
};

TracedEngine::TracedEngine()
    : parts_(std::make_unique<Parts>(*this)), scripts_(engine::make_script_runner()),
      engine_(std::make_unique<engine::Engine>(parts_->desktop(), *scripts_)) {}

// The engine goes first, while the desktop parts and the script runner it was built on still
// exist.
TracedEngine::~TracedEngine() { engine_.reset(); }

void TracedEngine::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    steps_ = PressSteps{};
}

// Hands out a copy, in which steps not reached yet are empty; test each one before using it.
PressSteps TracedEngine::steps() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return steps_;
}

// Only the first of each: the worker injects several inputs per macro, and wakes again for the next press.
void TracedEngine::note(std::optional<Clock::time_point> PressSteps::*step) {
    // Read before taking the lock, so that waiting for the mutex does not count as part of the
    // step.
    const Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> lock(mutex_);
    // With sends ending at 3 ms and 5 ms, flushed stays at 3 ms until clear() empties it.
    if (!(steps_.*step)) {
        steps_.*step = now;
    }
}

} // namespace quillet::bench
