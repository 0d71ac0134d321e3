#pragma once
// Windows silently removes a low-level hook whose procedure once answered later than LowLevelHooksTimeout, for
// example while the thread that owns it was busy. Nothing reports it; the only trace is that the desktop saw
// input which the hooks never saw. This rule reads that trace from three tick counts of the system's
// millisecond counter, which wraps after 49.7 days, so every comparison is taken modulo 2^32.

#include <cstdint>

namespace quillet::platform::win32 {

// How long input may stay unseen by the hooks before they count as dropped. Hook calls are delivered to the
// owning thread ahead of its timer messages, so a live hook has always seen input older than this when the check
// runs; the margin only absorbs the counter's coarse steps.
constexpr uint32_t kHookGraceMs = 300;

// True when the desktop's last input (`last_input_tick`, as GetLastInputInfo reports it) is newer than the last
// event either hook procedure saw (`last_seen_tick`, taken when the hooks were installed and at every call since)
// and has stayed unseen for at least `grace_ms` by `now_tick`.
constexpr bool hook_looks_dropped(uint32_t last_input_tick, uint32_t last_seen_tick, uint32_t now_tick,
                                  uint32_t grace_ms = kHookGraceMs) {
    const auto unseen_for = static_cast<int32_t>(last_input_tick - last_seen_tick);
    const auto input_age = static_cast<int32_t>(now_tick - last_input_tick);
    return unseen_for > 0 && input_age >= static_cast<int32_t>(grace_ms);
}

} // namespace quillet::platform::win32
