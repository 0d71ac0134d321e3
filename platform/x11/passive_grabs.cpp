#include "platform/x11/passive_grabs.h"

#include "platform/x11/grab_variants.h"
#include "platform/x11/xi_event_mask.h"
#include "shared/library_log.h"

#include <X11/extensions/XInput2.h>

namespace quillet::platform::x11 {
namespace {

std::vector<XIGrabModifiers> grab_modifiers_of(const std::vector<unsigned>& states) {
    std::vector<XIGrabModifiers> modifiers;
    for (const unsigned state : states) {
        modifiers.push_back({static_cast<int>(state), 0});
    }
    return modifiers;
}

} // namespace

void PassiveGrabs::update(const GrabTargets& targets, const std::vector<uint32_t>& codes) {
    update_kind(Kind::button, targets.buttons, codes);
    update_kind(Kind::keycode, targets.keycodes, codes);
}

void PassiveGrabs::update_kind(Kind kind, const std::set<unsigned>& wanted, const std::vector<uint32_t>& codes) {
    std::map<unsigned, Grab>& grabs = kind == Kind::button ? buttons_ : keycodes_;
    for (auto it = grabs.begin(); it != grabs.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        ungrab(kind, it->first, it->second);
        it = grabs.erase(it);
    }
    for (const unsigned detail : wanted) {
        const std::vector<unsigned> states = modifier_states_for(codes_grabbed_by(codes, kind == Kind::button, detail));
        const auto held = grabs.find(detail);
        if (held != grabs.end()) {
            if (held->second.any_modifier || held->second.states == states) {
                continue;
            }
            ungrab(kind, detail, held->second);
        }
        grabs[detail] = grab(kind, detail, states);
    }
}

PassiveGrabs::Grab PassiveGrabs::grab(Kind kind, unsigned detail, const std::vector<unsigned>& states) {
    const bool button = kind == Kind::button;
    const int device = button ? pointer_id_ : keyboard_id_;
    XiEventMask events(device, button ? std::vector<int>{XI_ButtonPress, XI_ButtonRelease}
                                      : std::vector<int>{XI_KeyPress, XI_KeyRelease});
    const auto request = [&](std::vector<XIGrabModifiers> modifiers) {
        const int count = static_cast<int>(modifiers.size());
        return button ? XIGrabButton(display_, device, static_cast<int>(detail), root_, None, XIGrabModeSync,
                                     XIGrabModeAsync, False, &events.mask, count, modifiers.data())
                      : XIGrabKeycode(display_, device, static_cast<int>(detail), root_, XIGrabModeSync,
                                      XIGrabModeAsync, False, &events.mask, count, modifiers.data());
    };
    if (request({{static_cast<int>(XIAnyModifier), 0}}) == 0) {
        return Grab{};
    }
    if (request(grab_modifiers_of(states)) != 0) {
        report_failure((button ? "button " : "key ") + std::to_string(detail));
    }
    return Grab{false, states};
}

void PassiveGrabs::ungrab(Kind kind, unsigned detail, const Grab& grab) {
    std::vector<XIGrabModifiers> modifiers = grab.any_modifier
                                                 ? std::vector<XIGrabModifiers>{{static_cast<int>(XIAnyModifier), 0}}
                                                 : grab_modifiers_of(grab.states);
    const int count = static_cast<int>(modifiers.size());
    if (kind == Kind::button) {
        XIUngrabButton(display_, pointer_id_, static_cast<int>(detail), root_, count, modifiers.data());
    } else {
        XIUngrabKeycode(display_, keyboard_id_, static_cast<int>(detail), root_, count, modifiers.data());
    }
}

void PassiveGrabs::report_failure(const std::string& what) {
    if (reported_failures_.insert(what).second) {
        log_line(LogLevel::warning, "another program holds %s; it passes unchanged", what.c_str());
    }
}

} // namespace quillet::platform::x11
