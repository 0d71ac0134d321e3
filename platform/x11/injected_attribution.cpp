/*
 * Decides whether a press came from our own XTest input. A grabbed press is judged when it is
 * noted and the verdict kept per key or button; the held press with the same time takes that
 * verdict.
 */
#include "platform/x11/injected_attribution.h"

namespace quillet::platform::x11 {

bool InjectedAttribution::claim(int source, FakeEvent::Kind kind, unsigned detail, bool press, uint64_t now_ms) {
    // The log is only asked about sources that are XTest devices.
    return xtest_devices_.count(source) && log_.claim({kind, detail, press}, now_ms);
}

InjectedAttribution::RawPress* InjectedAttribution::raw_press(FakeEvent::Kind kind, unsigned detail) {
    if (kind == FakeEvent::Kind::key) {
        return detail < raw_key_presses_.size() ? &raw_key_presses_[detail] : nullptr;
    }
    return detail < raw_button_presses_.size() ? &raw_button_presses_[detail] : nullptr;
}

void InjectedAttribution::note_grabbed_press(int source, FakeEvent::Kind kind, unsigned detail, uint32_t time,
                                             uint64_t now_ms) {
    if (RawPress* raw = raw_press(kind, detail)) {
        *raw = {time, claim(source, kind, detail, true, now_ms), true};
    }
}

bool InjectedAttribution::held_press_is_injected(int source, FakeEvent::Kind kind, unsigned detail, uint32_t time,
                                                 uint64_t now_ms) {
    RawPress* raw = raw_press(kind, detail);
    // The stored verdict serves one press: pending is cleared, and a press with another time goes
    // to the log instead.
    if (raw && raw->pending && raw->time == time) {
        raw->pending = false;
        return raw->injected;
    }
    return claim(source, kind, detail, true, now_ms);
}

} // namespace quillet::platform::x11
