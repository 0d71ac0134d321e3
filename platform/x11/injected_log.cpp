/*
 * Matches reported events against a mutex-guarded queue of sent ones, clearing out stale entries
 * before each note and claim.
 */
#include "platform/x11/injected_log.h"

#include <algorithm>

namespace quillet::platform::x11 {

void InjectedLog::note(const FakeEvent& event, uint64_t now_ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    drop_expired(now_ms);
    entries_.push_back({event, now_ms});
}

bool InjectedLog::claim(const FakeEvent& event, uint64_t now_ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    drop_expired(now_ms);
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.event == event; });
    if (found == entries_.end()) {
        return false;
    }
    entries_.erase(found);
    return true;
}

void InjectedLog::drop_expired(uint64_t now_ms) {
    // Relies on now_ms not decreasing between calls, so the front is oldest; sent at 1000, an
    // entry survives at 3000 and goes at 3001.
    while (!entries_.empty() && now_ms - entries_.front().sent_ms > kLifetimeMs) {
        entries_.pop_front();
    }
}

} // namespace quillet::platform::x11
