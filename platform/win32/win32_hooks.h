#pragma once
// The two low-level input hooks of the process, installed on the calling thread, and the watchdog that puts them
// back when Windows has dropped them. There is one set per loaded library: each of engine.dll and hooklet.dll links
// its own copy.

#include "platform/input_hooks.h"

#include <windows.h>

namespace quillet::platform::win32 {

enum class HookKind { keyboard = 0, mouse = 1 };

// Installs the hook of `kind` on the calling thread, which must retrieve messages for the hook to be called. The
// result is the hook's handle value, 0 when it could not be installed (or one of that kind is installed already).
std::intptr_t install_hook(HookKind kind, InputSink& sink);
// Removes the hook of `kind`; false when none was installed or Windows had removed it already.
bool remove_hook(HookKind kind);
// The handle currently installed for `kind`, null when none. It changes when the watchdog reinstalls the hook.
HHOOK current_hook(HookKind kind);
// How often the watchdog has put a dropped hook back since the process started.
unsigned hook_reinstall_count();

// The hooks as the seam asks for them. Low-level hooks see every input of the desktop, so what the cores bind
// needs no announcing ahead of time. Installed and removed on the thread whose message loop runs them.
class Win32InputHooks final : public InputHooks {
public:
    std::intptr_t install_keyboard_hook(InputSink& sink, HookScope) override {
        return install_hook(HookKind::keyboard, sink);
    }
    std::intptr_t install_mouse_hook(InputSink& sink, HookScope) override {
        return install_hook(HookKind::mouse, sink);
    }
    bool remove_keyboard_hook() override { return remove_hook(HookKind::keyboard); }
    bool remove_mouse_hook() override { return remove_hook(HookKind::mouse); }
    void set_bound_codes(const std::vector<uint32_t>&) override {}
};

} // namespace quillet::platform::win32
