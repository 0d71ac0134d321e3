#pragma once
// What an injected input is as the steps a Linux device sends: a kernel key going down or up, a mouse button, a
// wheel notch. The X11 backend sends each through XTest, the kernel-device backend writes each to its virtual
// device. Pure.

#include "platform/output.h"

#include <cstdint>
#include <vector>

namespace quillet::platform::linux_desktop {

struct InjectedStep {
    enum class Kind { key, button, notch };
    Kind kind = Kind::key;
    uint16_t key_code = 0;                  // key: the kernel's code
    MouseButton button = MouseButton::none; // button
    bool press = true;                      // key and button
    bool forward = true;                    // notch: forward, or back towards the user
    bool operator==(const InjectedStep& other) const {
        return kind == other.kind && key_code == other.key_code && button == other.button && press == other.press &&
               forward == other.forward;
    }
};

// The steps of one injected input, in order; empty when no key or button of it is known here. A wheel's turn is
// one notch for each whole notch of its delta, and one for a partial notch, as a smooth wheel's first step would.
std::vector<InjectedStep> steps_of(const InjectedInput& input);

} // namespace quillet::platform::linux_desktop
