#pragma once
// The passive grabs on the root window that ask the server to hold back the bound buttons and keys, each press
// frozen until it is answered. Each is made on the core master device, where our own XTest input and other
// programs' arrives, and on every physical device, whose grab holds back that device alone.

#include "platform/x11/input_translation.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quillet::platform::x11 {

class PassiveGrabs {
public:
    PassiveGrabs(Display* display, Window root, int pointer_id, int keyboard_id)
        : display_(display), root_(root), pointer_id_(pointer_id), keyboard_id_(keyboard_id) {}

    // Grabs what `targets` names for the `codes` bound on it and lets go of the rest. A grab that had to ask per
    // modifier state is made again when the states its codes need change.
    void update(const GrabTargets& targets, const std::vector<uint32_t>& codes);
    // The physical devices to grab on besides the masters; grabs are made on devices that come and forgotten
    // for devices that went.
    void set_devices(const std::vector<int>& pointers, const std::vector<int>& keyboards);
    bool holds_button(unsigned button) const { return buttons_.count(button) != 0; }
    bool holds_keycode(unsigned keycode) const { return keycodes_.count(keycode) != 0; }
    // Whether every press of the button or key on the master sets its grab off, whatever modifiers are held.
    bool holds_in_every_state(bool button, unsigned detail) const {
        const auto& grabs = button ? buttons_ : keycodes_;
        const auto found = grabs.find(detail);
        return found != grabs.end() && found->second.any_modifier;
    }

private:
    // What one grab asked for, every modifier state or only some, and what the server granted on the master. A
    // combination another program holds on the master is left to it on the physical devices too.
    struct Grab {
        bool any_modifier = true;
        std::vector<unsigned> asked;
        std::vector<unsigned> granted;
    };
    enum class Kind { button, keycode };

    void update_kind(Kind kind, const std::set<unsigned>& wanted, const std::vector<uint32_t>& codes);
    Grab grab(Kind kind, unsigned detail, const std::vector<unsigned>& states);
    // Returns the states the server refused.
    std::vector<unsigned> grab_on(int device, Kind kind, unsigned detail, const std::vector<unsigned>& states);
    void ungrab(Kind kind, unsigned detail, const Grab& grab);
    void report_failure(const std::string& what);

    Display* const display_;
    const Window root_;
    const int pointer_id_;
    const int keyboard_id_;
    std::vector<int> pointers_;
    std::vector<int> keyboards_;
    std::map<unsigned, Grab> buttons_;
    std::map<unsigned, Grab> keycodes_;
    std::set<std::string> reported_failures_;
};

} // namespace quillet::platform::x11
