#pragma once
// The backends' clock: the system's monotonic clock in milliseconds, and a wait on it that a wake signal ends early.

#include "platform/clock.h"

#include <chrono>
#include <cstdint>
#include <mutex>

namespace quillet::platform {

inline uint64_t steady_now_ms() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Waits until `deadline_ms` of steady_now_ms() (for kNoDeadline, until woken); true when `wake` ended the wait.
inline bool wait_on_steady_clock(uint64_t deadline_ms, WakeSignal& wake) {
    std::unique_lock<std::mutex> lock(wake.mutex());
    if (deadline_ms == kNoDeadline) {
        wake.cv().wait(lock, [&] { return wake.signalled_locked(); });
        return true;
    }
    const std::chrono::steady_clock::time_point deadline{std::chrono::milliseconds(deadline_ms)};
    return wake.cv().wait_until(lock, deadline, [&] { return wake.signalled_locked(); });
}

class SteadyClock final : public Clock {
public:
    uint64_t now_ms() override { return steady_now_ms(); }
    bool wait_until(uint64_t deadline_ms, WakeSignal& wake) override { return wait_on_steady_clock(deadline_ms, wake); }
};

} // namespace quillet::platform
