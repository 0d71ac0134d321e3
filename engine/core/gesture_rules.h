#pragma once
// The rules that tell a click from a hold and a double click, for one button, fed timed events of one monotonic
// millisecond clock. A button with only a click is never given to these rules: its press acts at once.
//
// With a hold: a press that lasts hold_ms is a hold, which acts the moment the threshold is reached (while the
// button is still down); a release before it is a click. With a double click: a click's release opens a window of
// double_ms, and a press inside it is a double click, which acts at that press; when the window closes without one,
// the click acts. A deadline counts as reached at its very millisecond, so a press held exactly hold_ms is a hold,
// and a second press exactly double_ms after the release is too late. A hold never also acts as a click, nor does
// either press of a double click. Every call returns what acts now; at most one gesture acts per call.

#include "engine/core/configuration.h"

#include <cstdint>
#include <optional>

namespace quillet::engine {

struct GestureTimes {
    uint64_t hold_ms = 400;
    uint64_t double_ms = 250;
};

class GestureTracker {
public:
    // Whether the button has a hold action and a double-click action (at least one of them).
    GestureTracker(bool hold, bool double_click, GestureTimes times)
        : hold_(hold), double_click_(double_click), times_(times) {}

    // A press, a release, or the clock reaching `now` with no event. Each first lets what was due by `now` act, so
    // a late call gives the same gestures as one made on time.
    std::optional<Gesture> press(uint64_t now);
    std::optional<Gesture> release(uint64_t now);
    std::optional<Gesture> tick(uint64_t now);

    // When the next gesture acts unless an event comes first; nothing while the rules wait only for an event.
    std::optional<uint64_t> deadline() const;
    // No press is being told apart: the tracker may be forgotten.
    bool idle() const { return state_ == State::idle; }

private:
    enum class State {
        idle,
        pressed,        // down, not yet a hold
        held,           // down, the hold has acted (or the second press of a double click, which has acted)
        waiting_second, // released as a click, the double-click window open
    };

    bool hold_;
    bool double_click_;
    GestureTimes times_;
    State state_ = State::idle;
    uint64_t since_ = 0; // the press (pressed) or the release (waiting_second)
};

} // namespace quillet::engine
