#include "platform/evdev/frame_filter.h"

#include "common/macro_codes.h"

#include <algorithm>
#include <cstdlib>

namespace quillet::platform::evdev {
namespace {

// No wheel turns further than this in one report (a free-spinning one reports a few dozen notches at the most). A
// larger turn, which only a faulty device or a program's own uinput device sends, is taken as this one: the hooks
// are asked once a notch, and a turn of 2^31 notches held the input thread for minutes.
constexpr int32_t kLargestTurn = 120;

// Zero counts as negative, so callers rule it out first or multiply the result by a zero count.
int32_t sign_of(int32_t value) { return value > 0 ? 1 : -1; }

int32_t turn_of(int32_t value) { return std::clamp(value, -kLargestTurn, kLargestTurn); }

bool is_wheel(uint16_t code) { return code == REL_WHEEL || code == REL_HWHEEL; }

bool is_high_resolution_wheel(uint16_t code) { return code == REL_WHEEL_HI_RES || code == REL_HWHEEL_HI_RES; }

uint16_t notch_axis_of(uint16_t high_resolution_axis) {
    return high_resolution_axis == REL_WHEEL_HI_RES ? REL_WHEEL : REL_HWHEEL;
}

bool held_back(const WheelHold& hold, uint16_t notch_axis, int32_t value) {
    if (notch_axis == REL_WHEEL) {
        return value > 0 ? hold.forward : hold.backward;
    }
    return value > 0 ? hold.right : hold.left;
}

} // namespace

void FrameFilter::filter(const std::vector<InputEvent>& frame, const DeviceTraits& traits, const WheelHold& hold,
                         KeySet& device_keys, FrameAnswers& answers, uint32_t time, std::vector<InputEvent>& out) {
    out.clear();
    kept_.assign(frame.size(), true);
    values_.resize(frame.size());
    bool movement_asked = false;
    bool movement_kept = true;
    std::size_t scan_index = frame.size();
    for (std::size_t i = 0; i < frame.size(); ++i) {
        const InputEvent& event = frame[i];
        values_[i] = event.value;
        if (event.type == EV_MSC && event.code == MSC_SCAN) {
            // A keyboard names the scan code just before its key; it goes where the key goes.
            scan_index = i;
            continue;
        }
        if (event.type == EV_KEY && event.code < device_keys.size()) {
            if (event.value != 2) {
                device_keys[event.code] = event.value != 0;
            }
            const linux_desktop::HeldModifiers held = modifiers_.note(event.code, event.value != 0);
            if (const auto key = key_event_of(event.code, event.value, held, time)) {
                const bool offered = traits.grabbed || (event.value != 2 && modifier_bit_of(key->vk) != 0);
                kept_[i] = !offered || answers.on_key(*key) == Verdict::pass;
            } else if (const auto button = button_event_of(event.code, event.value, time); button && traits.grabbed) {
                kept_[i] = answers.on_mouse(*button) == Verdict::pass;
            }
            if (scan_index < i) {
                kept_[scan_index] = kept_[i];
                scan_index = frame.size();
            }
            continue;
        }
        if (event.type != EV_REL || !traits.grabbed || is_high_resolution_wheel(event.code)) {
            continue;
        }
        if (is_wheel(event.code)) {
            // One answer a notch; what passes of a turn of several notches goes on as the smaller turn.
            const int32_t turn = turn_of(event.value);
            int32_t passed = 0;
            for (int32_t notch = 0; notch < std::abs(turn); ++notch) {
                const auto notch_event = wheel_notch_event_of(event.code, turn, time);
                if (answers.on_mouse(*notch_event) == Verdict::pass) {
                    ++passed;
                }
            }
            values_[i] = sign_of(turn) * passed;
            kept_[i] = passed != 0;
            continue;
        }
        if (!movement_asked) {
            movement_asked = true;
            movement_kept = answers.on_mouse(movement_event(time)) == Verdict::pass;
        }
        kept_[i] = movement_kept;
    }

    if (!traits.grabbed) {
        return;
    }
    for (std::size_t i = 0; i < frame.size(); ++i) {
        const InputEvent& event = frame[i];
        if (event.type == EV_REL && is_high_resolution_wheel(event.code) && event.value != 0) {
            // Goes with the notch of the same frame, scaled as that was; short of a notch, it is held back where
            // notches may be consumed.
            const uint16_t axis = notch_axis_of(event.code);
            bool has_notch = false;
            for (std::size_t j = 0; j < frame.size(); ++j) {
                const InputEvent& notch = frame[j];
                if (notch.type == EV_REL && notch.code == axis && notch.value != 0 &&
                    sign_of(notch.value) == sign_of(event.value)) {
                    has_notch = true;
                    kept_[i] = kept_[j];
                    values_[i] = static_cast<int32_t>(int64_t{event.value} * values_[j] / turn_of(notch.value));
                }
            }
            if (!has_notch) {
                kept_[i] = !held_back(hold, axis, event.value);
            }
        }
        if (!kept_[i]) {
            continue;
        }
        out.push_back({event.type, event.code, values_[i]});
    }
    if (!out.empty()) {
        out.push_back({EV_SYN, SYN_REPORT, 0});
    }
}

} // namespace quillet::platform::evdev
