// A recorder library that a test drives: it exports the recorder's two functions under their names, notes each
// call, and lets the test send codes to the installed callback as the real recorder would.
#include "common/exports.h"

#include <cstdint>

namespace {

using quillet::RecordCallback;

struct State {
    int set_hook_calls = 0;
    int remove_hook_calls = 0;
    int32_t last_with_delays = -1;
    RecordCallback callback = nullptr;
    intptr_t value = 0;
    bool installed = false;
};

State state;

} // namespace

QUILLET_EXPORT intptr_t QUILLET_CDECL set_hook(int32_t with_delays, RecordCallback callback, intptr_t value) {
    ++state.set_hook_calls;
    state.last_with_delays = with_delays;
    state.callback = callback;
    state.value = value;
    state.installed = true;
    return 1;
}

QUILLET_EXPORT int32_t QUILLET_CDECL remove_hook() {
    ++state.remove_hook_calls;
    const bool was = state.installed;
    state.installed = false;
    return was ? 1 : 0;
}

// The test's side.
QUILLET_EXPORT void QUILLET_CDECL fake_reset() { state = State{}; }
QUILLET_EXPORT int32_t QUILLET_CDECL fake_set_hook_calls() { return state.set_hook_calls; }
QUILLET_EXPORT int32_t QUILLET_CDECL fake_remove_hook_calls() { return state.remove_hook_calls; }
QUILLET_EXPORT int32_t QUILLET_CDECL fake_last_with_delays() { return state.last_with_delays; }
QUILLET_EXPORT int32_t QUILLET_CDECL fake_installed() { return state.installed ? 1 : 0; }

// Reports one code as a hook procedure would; F12 (code 0) first removes the hooks, as the recorder does.
QUILLET_EXPORT void QUILLET_CDECL fake_send(int32_t code) {
    if (!state.installed) {
        return;
    }
    if (code == 0) {
        state.installed = false;
    }
    if (state.callback != nullptr) {
        state.callback(code, state.value);
    }
}
