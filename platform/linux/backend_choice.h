#pragma once
// Which backend carries a Linux session's input: the kernel's devices where this user may read them and make a
// virtual device (the only way on Wayland), else the X server, else none. QUILLET_INPUT_BACKEND (evdev or x11)
// forces one. Pure: the facts are gathered by the caller.

#include "common/library_log.h"

#include <string>

namespace quillet::platform::linux_desktop {

enum class InputBackend { evdev, x11, none };

struct SessionFacts {
    std::string forced;        // the QUILLET_INPUT_BACKEND setting, empty when unset
    bool evdev_usable = false; // the input devices and /dev/uinput open for this user
    bool x_display = false;    // DISPLAY names a display
    bool wayland = false;      // WAYLAND_DISPLAY names a compositor
};

struct BackendChoice {
    InputBackend backend = InputBackend::none;
    // The line that tells the user why, and how loud: a choice that leaves input unseen is a warning.
    LogLevel level = LogLevel::info;
    std::string reason;
};

BackendChoice choose_input_backend(const SessionFacts& facts);

// The session's foreground window and clipboard come from the X server only on an X11 session.
bool is_x11_session(const SessionFacts& facts);

} // namespace quillet::platform::linux_desktop
