/*
 * Keeps a set of passive XInput2 grabs on the root window in line with the buttons and keycodes
 * that are wanted. An update first lets go of what is no longer wanted, then grabs what is new or
 * whose modifier states changed. The grab on the master device is made first, and its outcome
 * decides what is asked on the physical devices. That outcome is stored per button or keycode, and
 * later ungrabs and grabs on newly arrived devices are worked out from it.
 */
#include "platform/x11/passive_grabs.h"

#include "common/library_log.h"
#include "platform/x11/grab_variants.h"
#include "platform/x11/xi_event_mask.h"

#include <X11/extensions/XInput2.h>

#include <algorithm>

namespace quillet::platform::x11 {
namespace {

std::vector<XIGrabModifiers> grab_modifiers_of(const std::vector<unsigned>& states) {
    std::vector<XIGrabModifiers> modifiers;
    for (const unsigned state : states) {
        // The second field is the status, which the server fills in for a refused state.
        modifiers.push_back({static_cast<int>(state), 0});
    }
    return modifiers;
}

// A list of one, so that a grab for any modifiers takes the same path as one for listed states.
const std::vector<unsigned> kAnyModifier = {static_cast<unsigned>(XIAnyModifier)};

} // namespace

void PassiveGrabs::update(const GrabTargets& targets, const std::vector<uint32_t>& codes) {
    update_kind(Kind::button, targets.buttons, codes);
    update_kind(Kind::keycode, targets.keycodes, codes);
}

void PassiveGrabs::set_devices(const std::vector<int>& pointers, const std::vector<int>& keyboards) {
    // Compares the old list with the new one, so the members may be overwritten only after both
    // calls. With 10 and 11 before and 11 and 12 now, only 12 is grabbed on; 11 keeps its grabs,
    // and nothing is sent for 10.
    const auto grab_new = [&](Kind kind, const std::vector<int>& had, const std::vector<int>& now) {
        for (const int device : now) {
            if (std::find(had.begin(), had.end(), device) != had.end()) {
                continue;
            }
            for (const auto& [detail, held] : kind == Kind::button ? buttons_ : keycodes_) {
                // A grab that was refused in every state on the master has nothing to repeat on a
                // new device.
                if (held.any_modifier || !held.granted.empty()) {
                    grab_on(device, kind, detail, held.any_modifier ? kAnyModifier : held.granted);
                }
            }
        }
    };
    grab_new(Kind::button, pointers_, pointers);
    grab_new(Kind::keycode, keyboards_, keyboards);
    pointers_ = pointers;
    keyboards_ = keyboards;
}

void PassiveGrabs::update_kind(Kind kind, const std::set<unsigned>& wanted, const std::vector<uint32_t>& codes) {
    std::map<unsigned, Grab>& grabs = kind == Kind::button ? buttons_ : keycodes_;
    for (auto it = grabs.begin(); it != grabs.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        ungrab(kind, it->first, it->second);
        // erase returns the next entry, which keeps the loop valid while it removes from the map.
        it = grabs.erase(it);
    }
    for (const unsigned detail : wanted) {
        const std::vector<unsigned> states = modifier_states_for(codes_grabbed_by(codes, kind == Kind::button, detail));
        const auto held = grabs.find(detail);
        if (held != grabs.end()) {
            // A grab for any modifiers already covers whatever states the codes need. Otherwise
            // the comparison is with the states asked, not those granted, as a partly refused grab
            // would differ from its request and be remade on every update.
            if (held->second.any_modifier || held->second.asked == states) {
                continue;
            }
            // Let go first, or states that are in the old list but not in the new one would stay
            // grabbed.
            ungrab(kind, detail, held->second);
        }
        grabs[detail] = grab(kind, detail, states);
    }
}

std::vector<unsigned> PassiveGrabs::grab_on(int device, Kind kind, unsigned detail,
                                            const std::vector<unsigned>& states) {
    const bool button = kind == Kind::button;
    const bool master = device == (button ? pointer_id_ : keyboard_id_);
    std::vector<int> events =
        button ? std::vector<int>{XI_ButtonPress, XI_ButtonRelease} : std::vector<int>{XI_KeyPress, XI_KeyRelease};
    if (button && !master) {
        // A physical pointer held between a press and its release moves the pointer through us.
        events.push_back(XI_Motion);
    }
    XiEventMask mask(device, events);
    std::vector<XIGrabModifiers> modifiers = grab_modifiers_of(states);
    const int count = static_cast<int>(modifiers.size());
    // The grabbing device freezes at the press while its paired device runs on, so a held button
    // does not stall the keyboard. The modifier array is both input and output: the call
    // overwrites it with the refused states and returns their number.
    const int failed = button ? XIGrabButton(display_, device, static_cast<int>(detail), root_, None, XIGrabModeSync,
                                             XIGrabModeAsync, False, &mask.mask, count, modifiers.data())
                              : XIGrabKeycode(display_, device, static_cast<int>(detail), root_, XIGrabModeSync,
                                              XIGrabModeAsync, False, &mask.mask, count, modifiers.data());
    // The server lists the refused states first.
    std::vector<unsigned> refused;
    // Reads the array the call wrote back, not the states passed in: if 0, 4 and 8 were asked and
    // 4 was refused, failed is 1 and the first entry is now 4.
    for (int i = 0; i < failed && i < count; ++i) {
        refused.push_back(static_cast<unsigned>(modifiers[static_cast<std::size_t>(i)].modifiers));
    }
    return refused;
}

// Tries every modifier state at once and falls back to the listed states when the master refuses
// that. Refusals on the physical devices are ignored; the record describes the master.
PassiveGrabs::Grab PassiveGrabs::grab(Kind kind, unsigned detail, const std::vector<unsigned>& states) {
    const bool button = kind == Kind::button;
    const int master = button ? pointer_id_ : keyboard_id_;
    Grab made;
    made.asked = states;
    if (grab_on(master, kind, detail, kAnyModifier).empty()) {
        for (const int device : button ? pointers_ : keyboards_) {
            grab_on(device, kind, detail, kAnyModifier);
        }
        // any_modifier keeps its default of true and granted stays empty, so readers of the record
        // have to check any_modifier first.
        return made;
    }
    made.any_modifier = false;
    const std::vector<unsigned> refused = grab_on(master, kind, detail, states);
    // What was granted is what was asked less what was refused: asking 0, 4 and 8 with 4 refused
    // leaves 0 and 8.
    for (const unsigned state : states) {
        if (std::find(refused.begin(), refused.end(), state) == refused.end()) {
            made.granted.push_back(state);
        }
    }
    if (!refused.empty()) {
        report_failure((button ? "button " : "key ") + std::to_string(detail));
    }
    if (!made.granted.empty()) {
        for (const int device : button ? pointers_ : keyboards_) {
            grab_on(device, kind, detail, made.granted);
        }
    }
    return made;
}

void PassiveGrabs::ungrab(Kind kind, unsigned detail, const Grab& grab) {
    // Names the same modifiers the grab was made with, so the record must still be unchanged when
    // this runs.
    std::vector<XIGrabModifiers> modifiers = grab_modifiers_of(grab.any_modifier ? kAnyModifier : grab.granted);
    const int count = static_cast<int>(modifiers.size());
    const bool button = kind == Kind::button;
    // A copy, so the master can be added for this loop without entering the list of physical
    // devices.
    std::vector<int> devices = button ? pointers_ : keyboards_;
    devices.push_back(button ? pointer_id_ : keyboard_id_);
    for (const int device : devices) {
        if (button) {
            XIUngrabButton(display_, device, static_cast<int>(detail), root_, count, modifiers.data());
        } else {
            XIUngrabKeycode(display_, device, static_cast<int>(detail), root_, count, modifiers.data());
        }
    }
}

void PassiveGrabs::report_failure(const std::string& what) {
    // The insert succeeds the first time a name is seen, so repeated updates do not log the same
    // button or key again.
    if (reported_failures_.insert(what).second) {
        log_line(LogLevel::warning, "another program holds %s; it passes unchanged", what.c_str());
    }
}

} // namespace quillet::platform::x11
