/*
 * Tells a click from a hold and a double click by moving one button through four states. A press
 * or release first runs the tick, so an overdue gesture is settled before the event changes the
 * state. The tick relies on the deadline, which is measured from the last press or release that
 * opened a wait.
 */
#include "engine/core/gesture_rules.h"

namespace quillet::engine {

std::optional<uint64_t> GestureTracker::deadline() const {
    switch (state_) {
    case State::pressed:
        if (hold_) {
            return since_ + times_.hold_ms;
        }
        return std::nullopt;
    case State::waiting_second:
        return since_ + times_.double_ms;
    default:
        return std::nullopt;
    }
}

std::optional<Gesture> GestureTracker::tick(uint64_t now) {
    const std::optional<uint64_t> due = deadline();
    if (!due || now < *due) {
        return std::nullopt;
    }
    if (state_ == State::pressed) {
        state_ = State::held;
        return Gesture::hold;
    }
    state_ = State::idle;
    return Gesture::click;
}

std::optional<Gesture> GestureTracker::press(uint64_t now) {
    // With a 250 ms window opened at 1000, a press at 1250 gets the click from tick and then
    // begins a new press from idle.
    const std::optional<Gesture> due = tick(now);
    switch (state_) {
    case State::idle:
        state_ = State::pressed;
        since_ = now;
        return due;
    case State::waiting_second:
        state_ = State::held;
        return Gesture::double_click;
    default:
        // Still down (a repeat, or a release that never came): the press that began it goes on.
        return due;
    }
}

std::optional<Gesture> GestureTracker::release(uint64_t now) {
    const std::optional<Gesture> due = tick(now);
    switch (state_) {
    case State::pressed:
        if (double_click_) {
            state_ = State::waiting_second;
            since_ = now;
            return due;
        }
        state_ = State::idle;
        // No due gesture is lost here: had tick returned the hold, the state would be held.
        return Gesture::click;
    case State::held:
        state_ = State::idle;
        return due;
    default:
        return due;
    }
}

} // namespace quillet::engine
