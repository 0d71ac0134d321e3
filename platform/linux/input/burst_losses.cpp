#include "platform/linux/input/burst_losses.h"

namespace quillet::platform::linux_desktop {

void BurstLosses::note(uint64_t lost, uint64_t now_ms) {
    if (lost == 0) {
        return;
    }
    lost_ += lost;
    last_ms_ = now_ms;
}

uint64_t BurstLosses::take_when_over(uint64_t now_ms) {
    if (lost_ == 0 || now_ms - last_ms_ < kQuietMs) {
        return 0;
    }
    const uint64_t lost = lost_;
    lost_ = 0;
    return lost;
}

int BurstLosses::wait_ms(uint64_t now_ms) const {
    if (lost_ == 0) {
        return -1;
    }
    const uint64_t over_ms = last_ms_ + kQuietMs;
    return now_ms >= over_ms ? 0 : static_cast<int>(over_ms - now_ms);
}

} // namespace quillet::platform::linux_desktop
