#pragma once
// The answers to grabbed presses of XTest devices, given when each press is heard raw and kept for its held event.
//
// The server holds the master device back from such a press until it is answered, while the XTest device the
// press came from goes on. What queued up behind the press is then replayed against the master's state as the XTest
// device has left it by then: in a burst faster than any mouse, a replayed release finds the XTest device's button
// down again and is dropped, and so are the presses after it, which find the master's button still down. Their held
// events never come. So a press that is sure to set the grab off is answered as it is heard raw, in the order of all
// other input, and its action runs whether or not its held event comes; a held event takes the oldest answer kept
// for its button or key at its own server time, and answers kept from before that time belong to presses the server
// dropped. No X calls here.

#include "platform/input_hooks.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <utility>

namespace quillet::platform::x11 {

class HeldAnswers {
public:
    enum class Kind { button, key };
    // An answer whose held event has not come within this time (of our clock) belongs to a dropped press.
    static constexpr uint64_t kMatchMs = 1000;
    // A key or button keeps at most this many answers; older ones are counted as dropped.
    static constexpr std::size_t kMaxKept = 4096;

    struct Dropped {
        uint64_t consumed = 0;
        uint64_t passed = 0;
    };

    void keep(Kind kind, unsigned detail, uint32_t server_time, Verdict verdict, uint64_t now_ms);
    // The answer for a held press of `server_time`; nothing when none was kept for it.
    std::optional<Verdict> take(Kind kind, unsigned detail, uint32_t server_time);
    // The presses found dropped since the last call, by their answer; answers older than kMatchMs are found so here.
    Dropped take_dropped(uint64_t now_ms);
    bool empty() const { return kept_.empty(); }

private:
    struct Kept {
        uint32_t server_time;
        Verdict verdict;
        uint64_t kept_ms;
    };
    void drop(const Kept& kept);

    std::map<std::pair<Kind, unsigned>, std::deque<Kept>> kept_;
    Dropped dropped_;
};

} // namespace quillet::platform::x11
