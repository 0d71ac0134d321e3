#pragma once
// The Windows desktop behind the seam: the low-level hooks, the foreground window, SendInput, the clipboard, the
// shell, and the system timer raised while a macro plays.

#include "platform/backend.h"
#include "platform/steady_clock.h"
#include "platform/win32/win32_foreground_watch.h"
#include "platform/win32/win32_hooks.h"
#include "platform/win32/win32_output.h"

namespace quillet::platform::win32 {

class Win32Backend final : public Backend {
public:
    Desktop desktop() override {
        return Desktop{hooks, keyboard, foreground, output, clipboard, programs, clock, &timer_resolution};
    }

    Win32InputHooks hooks;
    Win32Keyboard keyboard;
    Win32Foreground foreground;
    Win32Output output;
    Win32Clipboard clipboard;
    Win32ProgramStart programs;
    SteadyClock clock;
    Win32TimerResolution timer_resolution;
};

} // namespace quillet::platform::win32
