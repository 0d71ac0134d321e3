#include "platform/fake/fake_platform.h"

#include "platform/steady_clock.h"

#include <algorithm>
#include <thread>

namespace quillet::platform {

FakePlatform::FakePlatform(Clock clock) : clock_(clock), epoch_(std::chrono::steady_clock::now()) {}

// Must be entered with the lock held and returns with it released. A caller that needs guarded
// state afterwards has to copy it first or lock again. Notifying after the unlock spares the woken
// thread from running straight into a held mutex.
void FakePlatform::note_change(std::unique_lock<std::mutex>& lock) {
    ++changes_;
    lock.unlock();
    changed_.notify_all();
}

std::intptr_t FakePlatform::install_keyboard_hook(InputSink& sink, HookScope scope) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (keyboard_install_fails_) {
        return 0;
    }
    keyboard_sink_ = &sink;
    keyboard_scope_ = scope;
    hook_calls_.push_back(HookCall::keyboard_installed);
    // Both hook kinds draw from one counter that starts at 1, so a handle is not the 0 that means
    // failure: keyboard then mouse gives 1 and 2.
    const std::intptr_t handle = next_handle_++;
    note_change(lock);
    return handle;
}

std::intptr_t FakePlatform::install_mouse_hook(InputSink& sink, HookScope scope) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (mouse_install_fails_) {
        return 0;
    }
    mouse_sink_ = &sink;
    mouse_scope_ = scope;
    hook_calls_.push_back(HookCall::mouse_installed);
    const std::intptr_t handle = next_handle_++;
    note_change(lock);
    return handle;
}

bool FakePlatform::remove_keyboard_hook() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (keyboard_sink_ == nullptr) {
        return false;
    }
    keyboard_sink_ = nullptr;
    keyboard_scope_.reset();
    hook_calls_.push_back(HookCall::keyboard_removed);
    // The failure switch changes only the answer. The sink is already gone, so feed_keyboard()
    // gives nothing and a second removal finds no hook.
    const bool confirmed = !keyboard_remove_fails_;
    note_change(lock);
    return confirmed;
}

bool FakePlatform::remove_mouse_hook() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (mouse_sink_ == nullptr) {
        return false;
    }
    mouse_sink_ = nullptr;
    mouse_scope_.reset();
    hook_calls_.push_back(HookCall::mouse_removed);
    const bool confirmed = !mouse_remove_fails_;
    note_change(lock);
    return confirmed;
}

void FakePlatform::set_bound_codes(const std::vector<uint32_t>& codes) {
    std::unique_lock<std::mutex> lock(mutex_);
    bound_code_sets_.push_back(codes);
    note_change(lock);
}

bool FakePlatform::key_held(uint32_t vk) {
    std::lock_guard<std::mutex> lock(mutex_);
    key_state_queries_.push_back(vk);
    const auto it = held_.find(vk);
    return it != held_.end() && it->second;
}

uint32_t FakePlatform::scan_code_of(uint32_t vk) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = scan_codes_.find(vk);
    return it != scan_codes_.end() ? it->second : 0;
}

WindowId FakePlatform::foreground_window() {
    std::unique_lock<std::mutex> lock(mutex_);
    ++foreground_queries_;
    const WindowId window = foreground_;
    note_change(lock);
    return window;
}

std::u16string FakePlatform::executable_path_of(WindowId window) {
    std::unique_lock<std::mutex> lock(mutex_);
    ++executable_queries_;
    const std::chrono::milliseconds hold = executable_query_hold_;
    // Counted and announced before the sleep, so a test can wait until a query is under way and
    // act while it hangs. The mutex is free meanwhile, and the path is looked up only afterwards,
    // so one set during the hold is the one returned.
    note_change(lock);
    std::this_thread::sleep_for(hold);
    lock.lock();
    const auto it = executable_paths_.find(window);
    return it != executable_paths_.end() ? it->second : std::u16string();
}

void FakePlatform::inject(const InjectedInput& input) {
    std::function<void(const InjectedInput&)> observer;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        injected_.push_back({input, std::chrono::steady_clock::now()});
        // Copied under the lock and called without it, since the mutex is not recursive and an
        // observer that reads injected() would block itself. The input is already recorded by
        // then.
        observer = inject_observer_;
        note_change(lock);
    }
    if (observer) {
        observer(input);
    }
}

void FakePlatform::shell_open(const std::u16string& verb, const std::u16string& path) {
    std::unique_lock<std::mutex> lock(mutex_);
    shell_calls_.push_back({verb, path});
    note_change(lock);
}

void FakePlatform::start_program(const std::u16string& program, const std::u16string& argument_line) {
    std::unique_lock<std::mutex> lock(mutex_);
    program_starts_.push_back({program, argument_line});
    note_change(lock);
}

bool FakePlatform::set_clipboard_text(const std::u16string& text) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (clipboard_fails_) {
        return false;
    }
    clipboard_writes_.push_back(text);
    note_change(lock);
    return true;
}

uint64_t FakePlatform::now_ms() {
    if (clock_ == Clock::real_time) {
        // Real time counts from 1000 at construction, where virtual time starts too: 250 ms later
        // this gives 1250.
        return 1000 + static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                std::chrono::steady_clock::now() - epoch_)
                                                .count());
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return virtual_now_ms_;
}

bool FakePlatform::wait_until(uint64_t deadline_ms, WakeSignal& wake) {
    const uint64_t called_at = now_ms();
    bool woken = false;
    if (deadline_ms == kNoDeadline) {
        // Without a deadline no time passes, virtual or real, until the signal comes.
        woken = wait_on_steady_clock(kNoDeadline, wake);
    } else if (clock_ == Clock::stepped) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stepped_waits_.insert(&wake);
        }
        {
            std::unique_lock<std::mutex> lock(wake.mutex());
            wake.cv().wait(lock, [&] { return wake.signalled_locked() || stepped_now_ms_.load() >= deadline_ms; });
            woken = wake.signalled_locked();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        stepped_waits_.erase(&wake);
    } else if (clock_ == Clock::real_time) {
        const auto deadline = epoch_ + std::chrono::milliseconds(deadline_ms > 1000 ? deadline_ms - 1000 : 0);
        std::unique_lock<std::mutex> lock(wake.mutex());
        woken = wake.cv().wait_until(lock, deadline, [&wake] { return wake.signalled_locked(); });
    } else {
        std::lock_guard<std::mutex> wake_lock(wake.mutex());
        woken = wake.signalled_locked();
    }
    std::unique_lock<std::mutex> lock(mutex_);
    waits_.push_back({called_at, deadline_ms, woken});
    if (clock_ == Clock::virtual_time && !woken) {
        virtual_now_ms_ = std::max(virtual_now_ms_, deadline_ms + oversleep_ms_);
    }
    note_change(lock);
    return woken;
}

void FakePlatform::begin_precise_timing() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++precise_depth_;
}

void FakePlatform::end_precise_timing() {
    std::lock_guard<std::mutex> lock(mutex_);
    --precise_depth_;
}

// The sink is called without the lock, so its handler can ask the fake for key state or inject.
// Removing the hook therefore does not wait for a handler still running, and the sink has to
// outlive the feed.
std::optional<Verdict> FakePlatform::feed_keyboard(const KeyboardRecord& record) {
    InputSink* sink = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        sink = keyboard_sink_;
    }
    if (sink == nullptr) {
        return std::nullopt;
    }
    return sink->on_keyboard(record);
}

std::optional<Verdict> FakePlatform::feed_mouse(const MouseRecord& record) {
    InputSink* sink = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        sink = mouse_sink_;
    }
    if (sink == nullptr) {
        return std::nullopt;
    }
    return sink->on_mouse(record);
}

void FakePlatform::set_key_held(uint32_t vk, bool held) {
    std::lock_guard<std::mutex> lock(mutex_);
    held_[vk] = held;
}

void FakePlatform::set_scan_code(uint32_t vk, uint32_t scan) {
    std::lock_guard<std::mutex> lock(mutex_);
    scan_codes_[vk] = scan;
}

void FakePlatform::set_foreground(WindowId window, std::u16string executable_path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Compared before foreground_ is overwritten. Naming the same window again updates its path
    // but signals nothing.
    const bool changed = foreground_ != window;
    foreground_ = window;
    executable_paths_[window] = std::move(executable_path);
    // Under the lock, so a watch that is ended is never signalled afterwards.
    if (changed && foreground_watch_ != nullptr) {
        foreground_watch_->signal();
    }
}

// Taking the lock waits out a set_foreground() that is signalling the old watch, so after the swap
// that signal is not touched again.
bool FakePlatform::watch_foreground(WakeSignal* wake) {
    std::unique_lock<std::mutex> lock(mutex_);
    foreground_watch_ = foreground_watch_available_ ? wake : nullptr;
    note_change(lock);
    return foreground_watch_available_;
}

void FakePlatform::set_foreground_watch_available(bool available) {
    std::lock_guard<std::mutex> lock(mutex_);
    foreground_watch_available_ = available;
}

void FakePlatform::set_executable_query_hold(std::chrono::milliseconds hold) {
    std::lock_guard<std::mutex> lock(mutex_);
    executable_query_hold_ = hold;
}

void FakePlatform::set_hook_install_fails(bool keyboard, bool mouse) {
    std::lock_guard<std::mutex> lock(mutex_);
    keyboard_install_fails_ = keyboard;
    mouse_install_fails_ = mouse;
}

void FakePlatform::set_hook_remove_fails(bool keyboard, bool mouse) {
    std::lock_guard<std::mutex> lock(mutex_);
    keyboard_remove_fails_ = keyboard;
    mouse_remove_fails_ = mouse;
}

void FakePlatform::set_clipboard_fails(bool fails) {
    std::lock_guard<std::mutex> lock(mutex_);
    clipboard_fails_ = fails;
}

void FakePlatform::set_oversleep_ms(uint64_t ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    oversleep_ms_ = ms;
}

void FakePlatform::advance_ms(uint64_t ms) {
    std::set<WakeSignal*> waiting;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        virtual_now_ms_ += ms;
        stepped_now_ms_.store(virtual_now_ms_);
        waiting = stepped_waits_;
    }
    // Under each signal's lock, so a wait that is about to sleep sees the new time first.
    for (WakeSignal* wake : waiting) {
        std::lock_guard<std::mutex> lock(wake->mutex());
        wake->cv().notify_all();
    }
}

void FakePlatform::set_inject_observer(std::function<void(const InjectedInput&)> observer) {
    std::lock_guard<std::mutex> lock(mutex_);
    inject_observer_ = std::move(observer);
}

std::vector<FakePlatform::InjectedRecord> FakePlatform::injected_records() const {
    // The list is copied under the lock, so a test can go through it while other threads go on
    // recording.
    std::lock_guard<std::mutex> lock(mutex_);
    return injected_;
}

std::vector<InjectedInput> FakePlatform::injected() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<InjectedInput> inputs;
    inputs.reserve(injected_.size());
    for (const InjectedRecord& r : injected_) {
        inputs.push_back(r.input);
    }
    return inputs;
}

std::vector<FakePlatform::ProgramStart> FakePlatform::program_starts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return program_starts_;
}

std::vector<FakePlatform::ShellCall> FakePlatform::shell_calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return shell_calls_;
}

std::vector<std::u16string> FakePlatform::clipboard_writes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return clipboard_writes_;
}

std::vector<FakePlatform::WaitCall> FakePlatform::waits() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return waits_;
}

std::vector<std::vector<uint32_t>> FakePlatform::bound_code_sets() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bound_code_sets_;
}

std::vector<FakePlatform::HookCall> FakePlatform::hook_calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return hook_calls_;
}

std::vector<uint32_t> FakePlatform::key_state_queries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return key_state_queries_;
}

bool FakePlatform::foreground_watched() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return foreground_watch_ != nullptr;
}

int FakePlatform::foreground_queries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return foreground_queries_;
}

int FakePlatform::executable_queries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return executable_queries_;
}

int FakePlatform::precise_timing_depth() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return precise_depth_;
}

bool FakePlatform::keyboard_hook_installed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return keyboard_sink_ != nullptr;
}

bool FakePlatform::mouse_hook_installed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mouse_sink_ != nullptr;
}

std::optional<HookScope> FakePlatform::keyboard_scope() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return keyboard_scope_;
}

std::optional<HookScope> FakePlatform::mouse_scope() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mouse_scope_;
}

void FakePlatform::clear_records() {
    std::lock_guard<std::mutex> lock(mutex_);
    injected_.clear();
    shell_calls_.clear();
    program_starts_.clear();
    clipboard_writes_.clear();
    waits_.clear();
    bound_code_sets_.clear();
    hook_calls_.clear();
    key_state_queries_.clear();
    foreground_queries_ = 0;
}

bool FakePlatform::wait_for(const std::function<bool(const FakePlatform&)>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        uint64_t seen;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Read before the predicate runs, so a change in between is not missed: with 7 seen
            // and an injection raising the count to 8 while done() runs, the wait below ends at
            // once and done() runs again.
            seen = changes_;
        }
        // The predicate reads the fake through its public, locking accessors.
        if (done(*this)) {
            return true;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        // False means the deadline passed with the count unchanged. The last look still matters,
        // since key_held() and the precise timing calls, among others, change state without
        // raising the count. The lock goes first because done() takes it through the accessors.
        if (!changed_.wait_until(lock, deadline, [this, seen] { return changes_ != seen; })) {
            lock.unlock();
            return done(*this);
        }
    }
}

bool FakePlatform::wait_for_injected(std::size_t count, std::chrono::milliseconds timeout) {
    // At least, not exactly, so further injections do not spoil the wait; those already recorded
    // before the call count too.
    return wait_for([count](const FakePlatform& fake) { return fake.injected().size() >= count; }, timeout);
}

} // namespace quillet::platform
