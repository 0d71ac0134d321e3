#pragma once
// What the callers of a backend's hooks have asked for, as backends whose hooks run on a thread of their own keep
// it: the callers change it under the backend's lock, the thread works with a copy.

#include "platform/platform.h"

#include <cstdint>
#include <vector>

namespace quillet::platform {

enum class HookKind { keyboard, mouse };

struct HookRequests {
    InputSink* keyboard = nullptr;
    HookScope keyboard_scope = HookScope::bound_codes;
    InputSink* mouse = nullptr;
    HookScope mouse_scope = HookScope::bound_codes;
    std::vector<uint32_t> codes;

    void install(HookKind kind, InputSink& sink, HookScope scope) {
        (kind == HookKind::keyboard ? keyboard : mouse) = &sink;
        (kind == HookKind::keyboard ? keyboard_scope : mouse_scope) = scope;
    }
    // Whether a sink of that kind was installed.
    bool remove(HookKind kind) {
        InputSink*& sink = kind == HookKind::keyboard ? keyboard : mouse;
        const bool was_installed = sink != nullptr;
        sink = nullptr;
        return was_installed;
    }
};

} // namespace quillet::platform
