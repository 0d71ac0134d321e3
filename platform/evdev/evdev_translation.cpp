/*
 * Translates between kernel events and event records, using X keycodes and X button numbers as the
 * common middle step. Towards records, a key code is shifted by kFirstKeycode and a button or
 * wheel turn becomes an X button, and the x11 helpers build the record. Towards the kernel, the
 * x11 helpers first break an injected record into fake X events, and each of these is turned into
 * kernel events followed by its own SYN_REPORT. Nothing is kept between calls, so they may come in
 * any order.
 */
#include "platform/evdev/evdev_translation.h"

#include "platform/x11/key_table.h"

#include <linux/input-event-codes.h>

namespace quillet::platform::evdev {
namespace {

constexpr int32_t kHighResolutionNotch = 120;

// The X pointer button a kernel button code stands for. Mice name their thumb buttons either side/extra or
// back/forward; both pairs are the target desktop's X buttons 1 and 2.
std::optional<unsigned> x_button_of(uint16_t code) {
    switch (code) {
    case BTN_LEFT:
        return 1;
    case BTN_MIDDLE:
        return 2;
    case BTN_RIGHT:
        return 3;
    case BTN_SIDE:
    case BTN_BACK:
        // X numbers the wheel directions 4 to 7, so the thumb buttons continue at 8.
        return 8;
    case BTN_EXTRA:
    case BTN_FORWARD:
        return 9;
    default:
        return std::nullopt;
    }
}

// Not a full inverse of x_button_of: BTN_BACK becomes 8 and comes back as BTN_SIDE. The wheel's
// numbers 4 to 7 give nullopt, which is what sends events_of_injected on to its wheel branch.
std::optional<uint16_t> button_code_of(unsigned x_button) {
    switch (x_button) {
    case 1:
        return BTN_LEFT;
    case 2:
        return BTN_MIDDLE;
    case 3:
        return BTN_RIGHT;
    case 8:
        return BTN_SIDE;
    case 9:
        return BTN_EXTRA;
    default:
        return std::nullopt;
    }
}

// Both axes are sent because readers that know the high-resolution axis take the movement from it,
// others from the plain one. A direction of -1 gives -1 and -120.
void add_notch(std::vector<InputEvent>& events, uint16_t axis, uint16_t high_resolution_axis, int32_t direction) {
    events.push_back({EV_REL, axis, direction});
    events.push_back({EV_REL, high_resolution_axis, direction * kHighResolutionNotch});
}

} // namespace

// Accepts codes 1 to 247, since 247 + 8 = 255 is the last X keycode. BTN_LEFT is 272, so no mouse
// button passes as a key.
bool is_recorded_key(uint16_t code) { return code > 0 && code + x11::kFirstKeycode <= 255; }

std::optional<KeyboardRecord> key_record_of(uint16_t code, int32_t value, x11::HeldModifiers held, uint32_t time) {
    if (!is_recorded_key(code)) {
        return std::nullopt;
    }
    return x11::key_record_of_keycode(code + x11::kFirstKeycode, value != 0, held, time);
}

std::optional<MouseRecord> button_record_of(uint16_t code, int32_t value, uint32_t time) {
    const auto button = x_button_of(code);
    if (!button) {
        return std::nullopt;
    }
    return x11::mouse_record_of_button(*button, value != 0, time);
}

// Only the sign of the value counts: a turn of 3 still gives one record, and the caller asks once
// for each notch. It is a press without a release, as a wheel has nothing to let go.
std::optional<MouseRecord> wheel_notch_record_of(uint16_t axis, int32_t value, uint32_t time) {
    if (value == 0) {
        return std::nullopt;
    }
    if (axis == REL_WHEEL) {
        return x11::mouse_record_of_button(value > 0 ? 4 : 5, true, time);
    }
    if (axis == REL_HWHEEL) {
        return x11::mouse_record_of_button(value > 0 ? 7 : 6, true, time);
    }
    return std::nullopt;
}

MouseRecord movement_record(uint32_t time) {
    MouseRecord record;
    record.message = kWmMouseMove;
    record.time = time;
    return record;
}

std::optional<uint16_t> key_code_of_scan(uint32_t scan, bool extended) {
    const auto keycode = x11::keycode_of_scan(scan, extended);
    if (!keycode) {
        return std::nullopt;
    }
    return static_cast<uint16_t>(*keycode - x11::kFirstKeycode);
}

std::vector<InputEvent> events_of_injected(const InjectedInput& input) {
    std::vector<InputEvent> events;
    for (const x11::FakeEvent& fake : x11::fake_events_of(input)) {
        const std::size_t before = events.size();
        if (fake.kind == x11::FakeEvent::Kind::key) {
            events.push_back({EV_KEY, static_cast<uint16_t>(fake.detail - x11::kFirstKeycode), fake.press ? 1 : 0});
        } else if (const auto button = button_code_of(fake.detail)) {
            events.push_back({EV_KEY, *button, fake.press ? 1 : 0});
        } else if (fake.press) {
            // The wheel's X buttons: one notch each press, as a high-resolution wheel reports it.
            switch (fake.detail) {
            case 4:
                add_notch(events, REL_WHEEL, REL_WHEEL_HI_RES, 1);
                break;
            case 5:
                add_notch(events, REL_WHEEL, REL_WHEEL_HI_RES, -1);
                break;
            case 6:
                add_notch(events, REL_HWHEEL, REL_HWHEEL_HI_RES, -1);
                break;
            case 7:
                add_notch(events, REL_HWHEEL, REL_HWHEEL_HI_RES, 1);
                break;
            default:
                break;
            }
        }
        // Closes each step by itself, so a press and its release land in separate frames. A step
        // that added no event gets no empty frame.
        if (events.size() != before) {
            events.push_back({EV_SYN, SYN_REPORT, 0});
        }
    }
    return events;
}

} // namespace quillet::platform::evdev
