#pragma once
// What the callers of a backend's hooks have asked for, handed to the backend's input thread, and the wait until
// the thread works with it: the callers change it under the handshake's lock and take a ticket; the thread takes a
// copy when it is due, applies it, and says which ticket it has come to. Both Linux backends' input threads work
// this way.

#include "platform/input_hooks.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace quillet::platform::linux_desktop {

enum class HookKind { keyboard, mouse };

struct HookRequests {
    InputSink* keyboard = nullptr;
    HookScope keyboard_scope = HookScope::bound_codes;
    InputSink* mouse = nullptr;
    HookScope mouse_scope = HookScope::bound_codes;
    std::vector<uint32_t> codes;
};

class HookHandshake {
public:
    // How long a caller waits for the thread before it gives up.
    static constexpr std::chrono::seconds kApplyTimeout{2};
    enum class Answer { applied, ended, timed_out };

    // The callers' side. Each change takes effect with the next request.
    void install(HookKind kind, InputSink& sink, HookScope scope);
    // Whether a sink of that kind was installed.
    bool remove(HookKind kind);
    void set_codes(const std::vector<uint32_t>& codes);
    // A ticket for everything asked so far; the caller then wakes the thread.
    uint64_t request();
    // The ticket of the last request.
    uint64_t last_request() const;
    // Waits, off the thread, until the thread has applied `ticket`, has ended or kApplyTimeout has passed.
    Answer wait_for(uint64_t ticket);

    // The thread's side.
    bool due() const;
    // What is asked now, with the ticket it answers.
    std::pair<HookRequests, uint64_t> take() const;
    void applied(uint64_t ticket);
    // The thread ended for good; every wait returns from now on.
    void end();
    bool ended() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable applied_cv_;
    HookRequests wanted_;
    uint64_t requested_ = 0;
    uint64_t applied_ = 0;
    bool ended_ = false;
};

} // namespace quillet::platform::linux_desktop
