#pragma once
// Input lost in a burst, told once the burst is over: one line with a count instead of a line a loss, and nothing
// at all in a burst that lost nothing. No clock of its own: the caller says when.

#include <cstdint>

namespace quillet::platform::linux_desktop {

class BurstLosses {
public:
    // A burst is over when nothing was lost for this long.
    static constexpr uint64_t kQuietMs = 1000;

    void note(uint64_t lost, uint64_t now_ms);
    // The count of a burst that is over, once; 0 while it goes on and when nothing was lost.
    uint64_t take_when_over(uint64_t now_ms);
    // How long from `now_ms` until take_when_over has a count; -1 when there is none to come.
    int wait_ms(uint64_t now_ms) const;
    bool pending() const { return lost_ != 0; }

private:
    uint64_t lost_ = 0;
    uint64_t last_ms_ = 0;
};

} // namespace quillet::platform::linux_desktop
