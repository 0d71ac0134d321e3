#pragma once
// The XTest events this process sent and the server has not yet reported back. Events of the XTEST devices are
// ours only when they match an entry here; another program's XTest input (xdotool) is real input.

#include "platform/x11/input_translation.h"

#include <cstdint>
#include <deque>
#include <mutex>

namespace quillet::platform::x11 {

class InjectedLog {
public:
    // An entry not reported back within this time is taken as lost (the server dropped or merged it).
    static constexpr uint64_t kLifetimeMs = 2000;

    void note(const FakeEvent& event, uint64_t now_ms);
    // Whether an XTest event is one of ours; the oldest matching entry is used up.
    bool claim(const FakeEvent& event, uint64_t now_ms);

private:
    struct Entry {
        FakeEvent event;
        uint64_t sent_ms;
    };
    void drop_expired(uint64_t now_ms);

    std::mutex mutex_;
    std::deque<Entry> entries_;
};

} // namespace quillet::platform::x11
