#pragma once
// The passive grabs on the root window that ask the server to hold back the bound buttons and keys, each press
// frozen until it is answered.

#include "platform/x11/input_translation.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace quillet::platform::x11 {

class PassiveGrabs {
public:
    PassiveGrabs(Display* display, Window root, int pointer_id, int keyboard_id)
        : display_(display), root_(root), pointer_id_(pointer_id), keyboard_id_(keyboard_id) {}

    // Grabs what `targets` names and is not grabbed yet, for the `codes` bound on it, and lets go of the rest.
    void update(const GrabTargets& targets, const std::vector<uint32_t>& codes);
    bool holds_button(unsigned button) const { return grabbed_.buttons.count(button) != 0; }
    bool holds_keycode(unsigned keycode) const { return grabbed_.keycodes.count(keycode) != 0; }

private:
    void grab_button(unsigned button, const std::vector<uint32_t>& codes);
    void grab_keycode(unsigned keycode, const std::vector<uint32_t>& codes);
    void report_failure(const std::string& what);

    Display* const display_;
    const Window root_;
    const int pointer_id_;
    const int keyboard_id_;
    GrabTargets grabbed_;
    std::set<std::string> reported_failures_;
};

} // namespace quillet::platform::x11
