#pragma once
// The macro recorder: while recording, it takes every real input event of the desktop, reports each one as a
// Macro event code (with the pause before it, when asked) and stops by itself on F12.

#include "common/exports.h"
#include "platform/input_hooks.h"
#include "platform/keyboard.h"

#include <cstdint>
#include <mutex>

namespace quillet::hooklet {

class Recorder final : public platform::InputSink {
public:
    Recorder(platform::InputHooks& hooks, platform::Keyboard& keyboard);
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Starts a recording that reports to callback (the type the recorder's export takes); returns the mouse
    // hook's handle, 0 when that hook could not be installed.
    std::intptr_t start(bool with_delays, RecordCallback callback, std::intptr_t user_value);
    // Removes whatever hooks are installed; the result of removing the mouse hook (1), or 0 when there was none.
    int32_t stop();

    platform::Verdict on_keyboard(const KeyEvent& event) override;
    platform::Verdict on_mouse(const MouseEvent& event) override;

private:
    struct Report {
        bool has_delay = false;
        int32_t delay_code = 0;
        int32_t code = 0;
        RecordCallback callback = nullptr;
        std::intptr_t user_value = 0;
    };

    // Called with the state locked.
    void run_delay_step(uint32_t time, Report& report);
    void deliver(const Report& report) const;
    // Clears both handles under the lock and removes the hooks outside it, so a backend that waits for its own
    // event thread never waits for a procedure blocked on our lock.
    int32_t remove_hooks();

    platform::InputHooks& hooks_;
    platform::Keyboard& keyboard_;

    // Events arrive on the backend's thread while start and stop come from the caller's.
    std::mutex mutex_;
    std::intptr_t keyboard_hook_ = 0;
    std::intptr_t mouse_hook_ = 0;
    bool recording_ = false;
    RecordCallback callback_ = nullptr;
    std::intptr_t user_value_ = 0;
    bool no_delays_ = false;
    uint32_t modifier_bits_ = 0;
    uint32_t last_time_ = 0;
};

} // namespace quillet::hooklet
