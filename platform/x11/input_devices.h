#pragma once
// The input devices of the X server as the hooks see them. Our own XTest input goes through the XTEST devices of the
// core master pointer and keyboard; every other device attached to a master is one a user presses, and is grabbed
// on its own, so that holding it back never holds up what we inject.

#include <X11/Xlib.h>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace quillet::platform::x11 {

struct InputDevices {
    int pointer = 0;  // the core master pointer
    int keyboard = 0; // its keyboard
    // The XTEST devices of those two, through which this process injects.
    std::set<int> own_xtest;
    std::vector<int> pointers;
    std::vector<int> keyboards;
    // Each of those devices' master.
    std::map<int, int> master_of;
};

// Nothing when the server names no master pointer.
std::optional<InputDevices> query_input_devices(Display* display);

} // namespace quillet::platform::x11
