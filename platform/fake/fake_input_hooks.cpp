#include "platform/fake/fake_input_hooks.h"

namespace quillet::platform {

std::intptr_t FakeInputHooks::install(Slot& slot, Call call, InputSink& sink, HookScope scope) {
    std::intptr_t handle = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (slot.install_fails) {
            return 0;
        }
        slot.sink = &sink;
        slot.scope = scope;
        calls_.push_back(call);
        handle = next_handle_++;
    }
    changes_.note();
    return handle;
}

bool FakeInputHooks::remove(Slot& slot, Call call) {
    bool confirmed = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (slot.sink == nullptr) {
            return false;
        }
        slot.sink = nullptr;
        slot.scope.reset();
        calls_.push_back(call);
        confirmed = !slot.remove_fails;
    }
    changes_.note();
    return confirmed;
}

std::intptr_t FakeInputHooks::install_keyboard_hook(InputSink& sink, HookScope scope) {
    return install(keyboard_, Call::keyboard_installed, sink, scope);
}

std::intptr_t FakeInputHooks::install_mouse_hook(InputSink& sink, HookScope scope) {
    return install(mouse_, Call::mouse_installed, sink, scope);
}

bool FakeInputHooks::remove_keyboard_hook() { return remove(keyboard_, Call::keyboard_removed); }

bool FakeInputHooks::remove_mouse_hook() { return remove(mouse_, Call::mouse_removed); }

void FakeInputHooks::set_bound_codes(const std::vector<uint32_t>& codes) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        bound_code_sets_.push_back(codes);
    }
    changes_.note();
}

InputSink* FakeInputHooks::sink_of(const Slot& slot) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return slot.sink;
}

std::optional<Verdict> FakeInputHooks::feed_keyboard(const KeyEvent& event) {
    InputSink* sink = sink_of(keyboard_);
    if (sink == nullptr) {
        return std::nullopt;
    }
    return sink->on_keyboard(event);
}

std::optional<Verdict> FakeInputHooks::feed_mouse(const MouseEvent& event) {
    InputSink* sink = sink_of(mouse_);
    if (sink == nullptr) {
        return std::nullopt;
    }
    return sink->on_mouse(event);
}

void FakeInputHooks::set_install_fails(bool keyboard, bool mouse) {
    std::lock_guard<std::mutex> lock(mutex_);
    keyboard_.install_fails = keyboard;
    mouse_.install_fails = mouse;
}

void FakeInputHooks::set_remove_fails(bool keyboard, bool mouse) {
    std::lock_guard<std::mutex> lock(mutex_);
    keyboard_.remove_fails = keyboard;
    mouse_.remove_fails = mouse;
}

std::vector<FakeInputHooks::Call> FakeInputHooks::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<std::vector<uint32_t>> FakeInputHooks::bound_code_sets() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bound_code_sets_;
}

bool FakeInputHooks::keyboard_installed() const { return sink_of(keyboard_) != nullptr; }

bool FakeInputHooks::mouse_installed() const { return sink_of(mouse_) != nullptr; }

std::optional<HookScope> FakeInputHooks::keyboard_scope() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return keyboard_.scope;
}

std::optional<HookScope> FakeInputHooks::mouse_scope() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mouse_.scope;
}

void FakeInputHooks::clear_records() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
    bound_code_sets_.clear();
}

} // namespace quillet::platform
