#pragma once
// One way of learning which application is in front: the X server's active window, the Windows foreground
// window, or one Wayland desktop's own channel. The engine chooses the active profile from what it says; a
// backend that carries input but cannot name the foreground itself (the kernel's devices) asks one of these.

#include "platform/wake_signal.h"

#include <cstdint>
#include <string>

namespace quillet::platform {

using WindowId = std::intptr_t;
constexpr WindowId kNoWindow = 0;

// What a source knows of the application in front; either part may be empty.
struct ForegroundApplication {
    // The full path of its executable, where the desktop names its process.
    std::u16string executable_path;
    // The desktop's own name for it (a Wayland app_id, an X11 window class) where no process is named.
    std::u16string app_id;
};

class ForegroundSource {
public:
    virtual ~ForegroundSource() = default;
    // The window in front, kNoWindow when none; a new value at each change of focus.
    virtual WindowId foreground_window() = 0;
    virtual ForegroundApplication application_of(WindowId window) = 0;
    // From now on `wake` is signalled, on whichever thread hears of it, each time the window in front changes,
    // after foreground_window() has come to name the new one; a null signal ends that. Once the call returns, the
    // signal given before is never touched again. False when this source cannot tell when the window changes:
    // the caller then looks for itself from time to time.
    virtual bool watch_foreground(WakeSignal* wake) = 0;
};

} // namespace quillet::platform
