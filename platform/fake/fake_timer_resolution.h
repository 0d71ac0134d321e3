#pragma once
// A system timer that only counts how often it is raised and not yet restored.

#include "platform/clock.h"

#include <atomic>

namespace quillet::platform {

class FakeTimerResolution final : public TimerResolution {
public:
    void raise() override { ++depth_; }
    void restore() override { --depth_; }
    int depth() const { return depth_.load(); }

private:
    std::atomic<int> depth_{0};
};

} // namespace quillet::platform
