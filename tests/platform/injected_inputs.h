#pragma once
// Injected records for the backends' mapping tests, built as the engine's playback builds them.

#include "platform/platform.h"

#include <cstdint>

namespace quillet::platform::test {

inline InjectedInput key_input(uint16_t vk, uint16_t scan, uint32_t flags) {
    InjectedInput input;
    input.vk = vk;
    input.scan = scan;
    input.flags = flags;
    return input;
}

inline InjectedInput mouse_input(uint32_t flags, int32_t data = 0) {
    InjectedInput input;
    input.kind = InjectedInput::Kind::mouse;
    input.flags = flags;
    input.mouse_data = data;
    return input;
}

} // namespace quillet::platform::test
