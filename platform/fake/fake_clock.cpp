#include "platform/fake/fake_clock.h"

#include "platform/steady_clock.h"

#include <algorithm>

namespace quillet::platform {

FakeClock::FakeClock(FakeChanges& changes, Kind kind)
    : changes_(changes), kind_(kind), epoch_(std::chrono::steady_clock::now()) {}

uint64_t FakeClock::now_ms() {
    if (kind_ == Kind::real_time) {
        return 1000 + static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                std::chrono::steady_clock::now() - epoch_)
                                                .count());
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return virtual_now_ms_;
}

bool FakeClock::wait_until(uint64_t deadline_ms, WakeSignal& wake) {
    const uint64_t called_at = now_ms();
    bool woken = false;
    if (deadline_ms == kNoDeadline) {
        // Without a deadline no time passes, virtual or real, until the signal comes.
        woken = wait_on_steady_clock(kNoDeadline, wake);
    } else if (kind_ == Kind::stepped) {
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
    } else if (kind_ == Kind::real_time) {
        const auto deadline = epoch_ + std::chrono::milliseconds(deadline_ms > 1000 ? deadline_ms - 1000 : 0);
        std::unique_lock<std::mutex> lock(wake.mutex());
        woken = wake.cv().wait_until(lock, deadline, [&wake] { return wake.signalled_locked(); });
    } else {
        std::lock_guard<std::mutex> wake_lock(wake.mutex());
        woken = wake.signalled_locked();
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        waits_.push_back({called_at, deadline_ms, woken});
        if (kind_ == Kind::virtual_time && !woken) {
            virtual_now_ms_ = std::max(virtual_now_ms_, deadline_ms + oversleep_ms_);
        }
    }
    changes_.note();
    return woken;
}

void FakeClock::set_oversleep_ms(uint64_t ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    oversleep_ms_ = ms;
}

void FakeClock::advance_ms(uint64_t ms) {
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

std::vector<FakeClock::Wait> FakeClock::waits() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return waits_;
}

void FakeClock::clear_records() {
    std::lock_guard<std::mutex> lock(mutex_);
    waits_.clear();
}

} // namespace quillet::platform
