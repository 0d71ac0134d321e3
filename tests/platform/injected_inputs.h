/*
 * Each helper starts from a default InjectedInput and sets just the fields its kind of input
 * needs, leaving the rest at their defaults. The flag bits can be joined with |, and the wheel
 * helper takes none, since a wheel has no release.
 */
#pragma once
// Injected inputs for the backends' mapping tests, built as the engine's playback and paste build them.

#include "platform/output.h"

#include <cstdint>

namespace quillet::platform::test {

constexpr unsigned kUp = 0x1;
constexpr unsigned kExtended = 0x2;

inline InjectedInput key_by_scan(uint32_t scan, unsigned flags = 0) {
    InjectedInput input;
    input.by_scan_code = true;
    input.scan = scan;
    input.extended = (flags & kExtended) != 0;
    input.release = (flags & kUp) != 0;
    return input;
}

// Of the flags just kUp is read; kExtended changes nothing here.
inline InjectedInput key_by_vk(uint32_t vk, unsigned flags = 0) {
    InjectedInput input;
    input.vk = vk;
    input.release = (flags & kUp) != 0;
    return input;
}

inline InjectedInput button_input(MouseButton button, unsigned flags = 0) {
    InjectedInput input;
    input.kind = InjectedInput::Kind::button;
    input.button = button;
    input.release = (flags & kUp) != 0;
    return input;
}

inline InjectedInput wheel_input(int32_t delta) {
    InjectedInput input;
    input.kind = InjectedInput::Kind::wheel;
    input.wheel_delta = delta;
    return input;
}

} // namespace quillet::platform::test
