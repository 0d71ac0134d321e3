#pragma once
// The desktop's keyboard and mouse input as it happens, offered to a sink that answers consume or pass.

#include "common/input_records.h"

#include <cstdint>
#include <vector>

namespace quillet::platform {

enum class Verdict { pass, consume };

// Receives every input event of the desktop while a hook is installed. Called on the backend's hook thread;
// an answer must come back within microseconds.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual Verdict on_keyboard(const KeyEvent& event) = 0;
    virtual Verdict on_mouse(const MouseEvent& event) = 0;
};

// What the hooks may consume. The engine only ever consumes the buttons and keys of the active profile, so a
// backend that has to ask for input ahead of time (X11 grabs, grabbed kernel devices) asks only for those; the
// recorder takes everything.
enum class HookScope { bound_codes, all_input };

class InputHooks {
public:
    virtual ~InputHooks() = default;
    // Each install returns a non-zero handle value on success, 0 on failure.
    virtual std::intptr_t install_keyboard_hook(InputSink& sink, HookScope scope) = 0;
    virtual std::intptr_t install_mouse_hook(InputSink& sink, HookScope scope) = 0;
    // Each remove returns whether a hook was removed. Once it returns, the sink is not called again.
    virtual bool remove_keyboard_hook() = 0;
    virtual bool remove_mouse_hook() = 0;
    // The codes the active profile binds; may be called from any thread. It hands them over and returns at once,
    // so the caller never waits on the desktop: the hooks take them shortly after, in the order given, and a hook
    // installed afterwards works with them from the moment its install returns.
    virtual void set_bound_codes(const std::vector<uint32_t>& codes) = 0;
};

} // namespace quillet::platform
