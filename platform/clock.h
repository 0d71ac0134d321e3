#pragma once
// Time as the worker keeps it: a monotonic millisecond clock and a wait on it that a wake signal ends early.

#include "platform/wake_signal.h"

#include <cstdint>
#include <limits>

namespace quillet::platform {

// A deadline that never comes: the wait ends only when woken.
constexpr uint64_t kNoDeadline = std::numeric_limits<uint64_t>::max();

class Clock {
public:
    virtual ~Clock() = default;
    virtual uint64_t now_ms() = 0;
    // Ends at the deadline or as soon as `wake` is signalled, and returns true when woken; the caller consumes the
    // signal. kNoDeadline is asked for only by a caller that a foreground watch told yes.
    virtual bool wait_until(uint64_t deadline_ms, WakeSignal& wake) = 0;
};

// A system timer coarser than a macro's pauses (Windows' 15.6 ms), raised while a macro plays. A desktop whose
// waits are already as fine as a macro needs has none.
class TimerResolution {
public:
    virtual ~TimerResolution() = default;
    virtual void raise() = 0;
    // Gives back one raise; one too many is harmless.
    virtual void restore() = 0;
};

} // namespace quillet::platform
