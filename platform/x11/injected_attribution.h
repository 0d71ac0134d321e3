#pragma once
// Tells this process's own XTest input from real input: events of the XTEST devices are ours only when they match
// an entry of the injected log; another program's XTest input (xdotool) is real input. No X calls here.

#include "platform/x11/injected_log.h"
#include "platform/x11/input_translation.h"

#include <array>
#include <cstdint>
#include <set>

namespace quillet::platform::x11 {

class InjectedAttribution {
public:
    explicit InjectedAttribution(InjectedLog& log) : log_(log) {}

    void set_xtest_devices(std::set<int> devices) { xtest_devices_ = std::move(devices); }

    // Whether an event heard now from the device `source` is one of ours; a match uses up its log entry.
    bool claim(int source, FakeEvent::Kind kind, unsigned detail, bool press, uint64_t now_ms);

    // A grabbed press is told apart when it is heard raw, in the order of all other input, and the answer is kept
    // for its held event (the same server time). The held event may also never come, when the press does not set
    // the grab off.
    void note_grabbed_press(int source, FakeEvent::Kind kind, unsigned detail, uint32_t time, uint64_t now_ms);
    // Whether a held press is ours: the answer kept for it, or, for a press not heard raw (one made while the grab
    // was already active), told now.
    bool held_press_is_injected(int source, FakeEvent::Kind kind, unsigned detail, uint32_t time, uint64_t now_ms);

private:
    struct RawPress {
        uint32_t time = 0;
        bool injected = false;
        bool pending = false;
    };
    RawPress* raw_press(FakeEvent::Kind kind, unsigned detail);

    InjectedLog& log_;
    std::set<int> xtest_devices_;
    std::array<RawPress, 256> raw_key_presses_{};
    std::array<RawPress, 32> raw_button_presses_{};
};

} // namespace quillet::platform::x11
