#pragma once
// Another program's input, as the benchmarks make it: clicks and key strokes through XTest, each sent at once and
// timed from just before it left, and the X numbers of what they press.

#include "bench/platform/x_observer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdint>

namespace quillet::bench {

constexpr unsigned kButtonLeft = 1;
constexpr unsigned kButtonMiddle = 2;
constexpr unsigned kButtonRight = 3;
constexpr unsigned kButtonX1 = 8;
constexpr unsigned kButtonX2 = 9;
// The key the benchmarks' macros type: K, by scan code and by X keycode.
constexpr uint32_t kScanK = 0x25;
constexpr unsigned kKeycodeK = kScanK + 8;

// Presses and releases `button`; the moment the press was sent.
inline Clock::time_point click(Display* driver, unsigned button) {
    const Clock::time_point sent = Clock::now();
    XTestFakeButtonEvent(driver, button, True, CurrentTime);
    XTestFakeButtonEvent(driver, button, False, CurrentTime);
    XFlush(driver);
    return sent;
}

// Presses and releases the key of `keycode`; the moment the press was sent.
inline Clock::time_point type_key(Display* driver, unsigned keycode) {
    const Clock::time_point sent = Clock::now();
    XTestFakeKeyEvent(driver, keycode, True, CurrentTime);
    XTestFakeKeyEvent(driver, keycode, False, CurrentTime);
    XFlush(driver);
    return sent;
}

} // namespace quillet::bench
