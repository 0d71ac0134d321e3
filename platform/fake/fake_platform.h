#pragma once
// A desktop that exists only in memory. It records every call the cores make, lets a test feed input through the
// installed hooks and read the answer, and drives time either virtually (waits end at once at their deadline) or
// in real time (for tests and benchmarks with real threads).

#include "platform/platform.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quillet::platform {

class FakePlatform : public Platform {
public:
    // Virtual time jumps to each wait's deadline; stepped time moves only by advance_ms, and a wait ends when woken
    // or once advance_ms has brought the clock to its deadline (for tests of what happens at a moment, with the
    // engine's worker waiting for it); real time is the steady clock.
    enum class Clock { virtual_time, real_time, stepped };

    struct InjectedRecord {
        InjectedInput input;
        std::chrono::steady_clock::time_point at;
    };
    struct ShellCall {
        std::u16string verb;
        std::u16string path;
    };
    struct ProgramStart {
        std::u16string program;
        std::u16string argument_line;
    };
    struct WaitCall {
        uint64_t called_at_ms = 0;
        uint64_t deadline_ms = 0;
        bool woken = false;
    };
    enum class HookCall { keyboard_installed, mouse_installed, keyboard_removed, mouse_removed };

    explicit FakePlatform(Clock clock = Clock::virtual_time);

    // Platform
    std::intptr_t install_keyboard_hook(InputSink& sink, HookScope scope) override;
    std::intptr_t install_mouse_hook(InputSink& sink, HookScope scope) override;
    bool remove_keyboard_hook() override;
    bool remove_mouse_hook() override;
    void set_bound_codes(const std::vector<uint32_t>& codes) override;
    bool key_held(uint32_t vk) override;
    uint32_t scan_code_of(uint32_t vk) override;
    WindowId foreground_window() override;
    std::u16string executable_path_of(WindowId window) override;
    // Signals the watch when set_foreground names another window; false, watching nothing, after
    // set_foreground_watch_available(false).
    bool watch_foreground(WakeSignal* wake) override;
    void inject(const InjectedInput& input) override;
    void shell_open(const std::u16string& verb, const std::u16string& path) override;
    void start_program(const std::u16string& program, const std::u16string& argument_line) override;
    bool set_clipboard_text(const std::u16string& text) override;
    uint64_t now_ms() override;
    // Virtual time: returns at once; a signal already set ends the wait as woken, otherwise the clock moves to the
    // deadline plus the configured oversleep. Real time: waits on the signal's condition variable. Without a
    // deadline both wait for the signal in real time. None clears the signal; the caller consumes it.
    bool wait_until(uint64_t deadline_ms, WakeSignal& wake) override;
    void begin_precise_timing() override;
    void end_precise_timing() override;

    // Feeding input: the installed hook's answer, or nothing when no hook of that kind is installed.
    std::optional<Verdict> feed_keyboard(const KeyboardRecord& record);
    std::optional<Verdict> feed_mouse(const MouseRecord& record);

    // Desktop state the cores read.
    void set_key_held(uint32_t vk, bool held);
    void set_scan_code(uint32_t vk, uint32_t scan);
    void set_foreground(WindowId window, std::u16string executable_path);
    // As a desktop that never says when its foreground changes (default: it says so).
    void set_foreground_watch_available(bool available);
    // Every executable query takes this long (in real time) before it answers, as a desktop that hangs.
    void set_executable_query_hold(std::chrono::milliseconds hold);
    void set_hook_install_fails(bool keyboard, bool mouse);
    // A removal still removes the hook, but reports false, as a backend does whose own thread did not confirm it.
    void set_hook_remove_fails(bool keyboard, bool mouse);
    void set_clipboard_fails(bool fails);
    // Virtual time only: every wait that reaches its deadline ends this much later, like a coarse system timer.
    void set_oversleep_ms(uint64_t ms);
    void advance_ms(uint64_t ms);
    // Called (outside the fake's lock) for every injected input, on the injecting thread.
    void set_inject_observer(std::function<void(const InjectedInput&)> observer);

    // What was called, in order.
    std::vector<InjectedRecord> injected_records() const;
    std::vector<InjectedInput> injected() const;
    std::vector<ShellCall> shell_calls() const;
    std::vector<ProgramStart> program_starts() const;
    std::vector<std::u16string> clipboard_writes() const;
    std::vector<WaitCall> waits() const;
    std::vector<std::vector<uint32_t>> bound_code_sets() const;
    std::vector<HookCall> hook_calls() const;
    std::vector<uint32_t> key_state_queries() const;
    bool foreground_watched() const;
    int foreground_queries() const;
    int executable_queries() const;
    int precise_timing_depth() const;
    bool keyboard_hook_installed() const;
    bool mouse_hook_installed() const;
    std::optional<HookScope> keyboard_scope() const;
    std::optional<HookScope> mouse_scope() const;
    void clear_records();

    // Blocks until `done` holds (checked whenever something is recorded) or the timeout passes; tells which.
    bool wait_for(const std::function<bool(const FakePlatform&)>& done, std::chrono::milliseconds timeout);
    bool wait_for_injected(std::size_t count, std::chrono::milliseconds timeout);

private:
    void note_change(std::unique_lock<std::mutex>& lock);

    const Clock clock_;
    const std::chrono::steady_clock::time_point epoch_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    uint64_t changes_ = 0;

    InputSink* keyboard_sink_ = nullptr;
    InputSink* mouse_sink_ = nullptr;
    std::optional<HookScope> keyboard_scope_;
    std::optional<HookScope> mouse_scope_;
    bool keyboard_install_fails_ = false;
    bool mouse_install_fails_ = false;
    bool keyboard_remove_fails_ = false;
    bool mouse_remove_fails_ = false;
    std::intptr_t next_handle_ = 1;

    std::map<uint32_t, bool> held_;
    std::map<uint32_t, uint32_t> scan_codes_;
    WindowId foreground_ = kNoWindow;
    std::map<WindowId, std::u16string> executable_paths_;
    bool foreground_watch_available_ = true;
    WakeSignal* foreground_watch_ = nullptr;
    std::chrono::milliseconds executable_query_hold_{0};
    int executable_queries_ = 0;
    bool clipboard_fails_ = false;
    uint64_t virtual_now_ms_ = 1000;
    std::atomic<uint64_t> stepped_now_ms_{1000};
    std::set<WakeSignal*> stepped_waits_;
    uint64_t oversleep_ms_ = 0;
    int precise_depth_ = 0;
    std::function<void(const InjectedInput&)> inject_observer_;

    std::vector<InjectedRecord> injected_;
    std::vector<ShellCall> shell_calls_;
    std::vector<ProgramStart> program_starts_;
    std::vector<std::u16string> clipboard_writes_;
    std::vector<WaitCall> waits_;
    std::vector<std::vector<uint32_t>> bound_code_sets_;
    std::vector<HookCall> hook_calls_;
    std::vector<uint32_t> key_state_queries_;
    int foreground_queries_ = 0;
};

// An autostart entry that exists only in memory.
class FakeAutostart : public Autostart {
public:
    bool exists() override { return entry_.has_value(); }
    bool write(const std::u16string& command) override {
        entry_ = command;
        return true;
    }
    bool remove() override {
        const bool had = entry_.has_value();
        entry_.reset();
        return had;
    }
    const std::optional<std::u16string>& entry() const { return entry_; }

private:
    std::optional<std::u16string> entry_;
};

} // namespace quillet::platform
