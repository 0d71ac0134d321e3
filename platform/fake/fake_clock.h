#pragma once
// Time either virtual (a wait ends at once at its deadline, and the clock jumps there), stepped (it moves only by
// advance_ms, and a wait ends when woken or once advance_ms has brought the clock to its deadline: for tests of what
// happens at a moment while the engine's worker waits for it) or real (for tests and benchmarks with real threads),
// and every wait recorded.

#include "platform/clock.h"
#include "platform/fake/fake_changes.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <vector>

namespace quillet::platform {

class FakeClock final : public Clock {
public:
    enum class Kind { virtual_time, real_time, stepped };
    struct Wait {
        uint64_t called_at_ms = 0;
        uint64_t deadline_ms = 0;
        bool woken = false;
    };

    FakeClock(FakeChanges& changes, Kind kind);

    // Starts at 1000 either way.
    uint64_t now_ms() override;
    // Virtual time: returns at once; a signal already set ends the wait as woken, otherwise the clock moves to the
    // deadline plus the configured oversleep. Real time: waits on the signal's condition variable. Without a
    // deadline both wait for the signal in real time. None clears the signal; the caller consumes it.
    bool wait_until(uint64_t deadline_ms, WakeSignal& wake) override;

    // Virtual time only: every wait that reaches its deadline ends this much later, like a coarse system timer.
    void set_oversleep_ms(uint64_t ms);
    void advance_ms(uint64_t ms);
    std::vector<Wait> waits() const;
    void clear_records();

private:
    FakeChanges& changes_;
    const Kind kind_;
    const std::chrono::steady_clock::time_point epoch_;
    mutable std::mutex mutex_;
    uint64_t virtual_now_ms_ = 1000;
    std::atomic<uint64_t> stepped_now_ms_{1000};
    std::set<WakeSignal*> stepped_waits_;
    uint64_t oversleep_ms_ = 0;
    std::vector<Wait> waits_;
};

} // namespace quillet::platform
