#pragma once
// How input goes out through several devices of ours without one getting in the way of another. Pure.
//
// Injected input and what a grabbed device forwards go out through different devices, and a desktop that saw the
// same key down on two of them at once would take the first release for both, or the second press for a repeat. So
// a key held on one of ours is let go of there before another of ours presses it: a macro's key never lands
// between a forwarded press and its release, nor a forwarded key between a macro's.

#include "platform/evdev/evdev_translation.h"
#include "platform/evdev/frame_filter.h"

#include <vector>

namespace quillet::platform::evdev {

// The releases, closed by SYN_REPORT, of the keys and buttons that `frames` press and `held_there` holds: what
// another device of ours must let go of before `frames` go out. Empty when there are none.
std::vector<InputEvent> releases_before(const std::vector<InputEvent>& frames, const KeySet& held_there);

// `frames` without their keys' auto-repeats (value 2), and the scan codes that name them, for a device whose kernel
// repeats held keys itself; a frame left with nothing but its report is left out.
std::vector<InputEvent> without_repeats(const std::vector<InputEvent>& frames);

} // namespace quillet::platform::evdev
