#include "app/window_model/recorded_codes.h"

#include "app/store/macro_data_store.h"
#include "common/macro_codes.h"

namespace quillet::window_model {
namespace {

// The record callback's own codes; any other negative code is a pause (kDelayBit and the milliseconds).
constexpr int32_t kStartCode = -1;
constexpr int32_t kStopCode = 0;

} // namespace

RecordedCodes::Decision RecordedCodes::take(int32_t code) {
    if (code == kStartCode) {
        return {Kind::start};
    }
    if (stopped) {
        return {Kind::drop};
    }
    if (code == kStopCode) {
        stopped = true;
        return {Kind::stop};
    }
    if (code < 0) {
        // A pause before the first stored event means nothing to play back.
        if (!stored) {
            return {Kind::drop};
        }
        note_step(true, 0);
        return {Kind::step, store::kDelayStep, static_cast<uint32_t>(code) & ~kDelayBit};
    }
    const auto event = static_cast<uint32_t>(code);
    if (!stored && is_release(event)) {
        return {Kind::drop};
    }
    stored = true;
    note_step(false, event);
    return {Kind::step, store::kEventStep, event};
}

void RecordedCodes::note_step(bool pause, uint32_t event) {
    if (pause) {
        ++pauses_before;
        if (click_steps > 0) {
            ++click_steps;
        }
        return;
    }
    const bool left = (event & 0xFFFFu) == kLeftButton;
    if (left && is_press(event)) {
        click_steps = pauses_before + 1;
        click_released = false;
    } else if (left && click_steps > 0 && !click_released) {
        ++click_steps;
        click_released = true;
    } else {
        click_steps = 0;
    }
    pauses_before = 0;
}

} // namespace quillet::window_model
