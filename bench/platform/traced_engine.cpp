#include "bench/platform/traced_engine.h"

#include "platform/x11/x11_platform.h"

namespace quillet::bench {

using platform::HookScope;
using platform::InputSink;
using platform::Verdict;

// Stamps the presses the engine is handed and answers them as the engine does.
class TracedEngine::Sink : public InputSink {
public:
    Sink(TracedEngine& trace, InputSink& engine) : trace_(trace), engine_(engine) {}
    Verdict on_keyboard(const KeyboardRecord& record) override { return engine_.on_keyboard(record); }
    Verdict on_mouse(const MouseRecord& record) override {
        const bool press = record.message != kWmMouseMove && !is_release_message(record.message);
        if (press) {
            trace_.note(&PressSteps::handed);
        }
        const Verdict verdict = engine_.on_mouse(record);
        if (press) {
            trace_.note(&PressSteps::queued);
        }
        return verdict;
    }

private:
    static bool is_release_message(uint32_t message) {
        return message == kWmLButtonUp || message == kWmRButtonUp || message == kWmMButtonUp || message == kWmXButtonUp;
    }

    TracedEngine& trace_;
    InputSink& engine_;
};

// The X11 backend, passed through, with the worker's wake-ups and its first injection stamped.
class TracedEngine::Desktop : public platform::Platform {
public:
    explicit Desktop(TracedEngine& trace) : trace_(trace) {}

    std::intptr_t install_keyboard_hook(InputSink& sink, HookScope scope) override {
        return x11_.install_keyboard_hook(sink, scope);
    }
    std::intptr_t install_mouse_hook(InputSink& sink, HookScope scope) override {
        mouse_sink_ = std::make_unique<Sink>(trace_, sink);
        return x11_.install_mouse_hook(*mouse_sink_, scope);
    }
    bool remove_keyboard_hook() override { return x11_.remove_keyboard_hook(); }
    bool remove_mouse_hook() override { return x11_.remove_mouse_hook(); }
    void set_bound_codes(const std::vector<uint32_t>& codes) override { x11_.set_bound_codes(codes); }
    bool key_held(uint32_t vk) override { return x11_.key_held(vk); }
    uint32_t scan_code_of(uint32_t vk) override { return x11_.scan_code_of(vk); }
    platform::WindowId foreground_window() override { return x11_.foreground_window(); }
    std::u16string executable_path_of(platform::WindowId window) override { return x11_.executable_path_of(window); }
    bool watch_foreground(platform::WakeSignal* wake) override { return x11_.watch_foreground(wake); }
    void inject(const platform::InjectedInput& input) override {
        x11_.inject(input);
        trace_.note(&PressSteps::flushed);
    }
    void shell_open(const std::u16string& verb, const std::u16string& path) override {
        x11_.shell_open(verb, path);
        trace_.note(&PressSteps::flushed);
    }
    void start_program(const std::u16string& program, const std::u16string& argument_line) override {
        x11_.start_program(program, argument_line);
        trace_.note(&PressSteps::flushed);
    }
    bool set_clipboard_text(const std::u16string& text) override { return x11_.set_clipboard_text(text); }
    uint64_t now_ms() override { return x11_.now_ms(); }
    bool wait_until(uint64_t deadline_ms, platform::WakeSignal& wake) override {
        const bool woken = x11_.wait_until(deadline_ms, wake);
        if (woken) {
            trace_.note(&PressSteps::worker_awake);
        }
        return woken;
    }
    void begin_precise_timing() override { x11_.begin_precise_timing(); }
    void end_precise_timing() override { x11_.end_precise_timing(); }

private:
    TracedEngine& trace_;
    platform::x11::X11Platform x11_;
    std::unique_ptr<Sink> mouse_sink_;
};

TracedEngine::TracedEngine()
    : desktop_(std::make_unique<Desktop>(*this)), scripts_(engine::make_script_runner()),
      engine_(std::make_unique<engine::Engine>(*desktop_, *scripts_)) {}

TracedEngine::~TracedEngine() { engine_.reset(); }

void TracedEngine::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    steps_ = PressSteps{};
}

PressSteps TracedEngine::steps() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return steps_;
}

// Only the first of each: the worker injects several inputs per macro, and wakes again for the next press.
void TracedEngine::note(std::optional<Clock::time_point> PressSteps::*step) {
    const Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> lock(mutex_);
    if (!(steps_.*step)) {
        steps_.*step = now;
    }
}

} // namespace quillet::bench
