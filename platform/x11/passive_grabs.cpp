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
    XIGrabModifiers any{static_cast<int>(XIAnyModifier), 0};
    for (const unsigned button : grabbed_.buttons) {
        if (!targets.buttons.count(button)) {
            XIUngrabButton(display_, pointer_id_, static_cast<int>(button), root_, 1, &any);
        }
    }
    for (const unsigned keycode : grabbed_.keycodes) {
        if (!targets.keycodes.count(keycode)) {
            XIUngrabKeycode(display_, keyboard_id_, static_cast<int>(keycode), root_, 1, &any);
        }
    }
    for (const unsigned button : targets.buttons) {
        if (!grabbed_.buttons.count(button)) {
            grab_button(button, codes_grabbed_by(codes, true, button));
        }
    }
    for (const unsigned keycode : targets.keycodes) {
        if (!grabbed_.keycodes.count(keycode)) {
            grab_keycode(keycode, codes_grabbed_by(codes, false, keycode));
        }
    }
    grabbed_ = targets;
}

void PassiveGrabs::grab_button(unsigned button, const std::vector<uint32_t>& codes) {
    XiEventMask events(pointer_id_, {XI_ButtonPress, XI_ButtonRelease});
    XIGrabModifiers any{static_cast<int>(XIAnyModifier), 0};
    if (XIGrabButton(display_, pointer_id_, static_cast<int>(button), root_, None, XIGrabModeSync, XIGrabModeAsync,
                     False, &events.mask, 1, &any) == 0) {
        return;
    }
    std::vector<XIGrabModifiers> variants = grab_modifiers_of(modifier_states_for(codes));
    if (XIGrabButton(display_, pointer_id_, static_cast<int>(button), root_, None, XIGrabModeSync, XIGrabModeAsync,
                     False, &events.mask, static_cast<int>(variants.size()), variants.data()) != 0) {
        report_failure("button " + std::to_string(button));
    }
}

void PassiveGrabs::grab_keycode(unsigned keycode, const std::vector<uint32_t>& codes) {
    XiEventMask events(keyboard_id_, {XI_KeyPress, XI_KeyRelease});
    XIGrabModifiers any{static_cast<int>(XIAnyModifier), 0};
    if (XIGrabKeycode(display_, keyboard_id_, static_cast<int>(keycode), root_, XIGrabModeSync, XIGrabModeAsync, False,
                      &events.mask, 1, &any) == 0) {
        return;
    }
    std::vector<XIGrabModifiers> variants = grab_modifiers_of(modifier_states_for(codes));
    if (XIGrabKeycode(display_, keyboard_id_, static_cast<int>(keycode), root_, XIGrabModeSync, XIGrabModeAsync, False,
                      &events.mask, static_cast<int>(variants.size()), variants.data()) != 0) {
        report_failure("key " + std::to_string(keycode));
    }
}

void PassiveGrabs::report_failure(const std::string& what) {
    if (reported_failures_.insert(what).second) {
        log_line(LogLevel::warning, "another program holds %s; it passes unchanged", what.c_str());
    }
}

} // namespace quillet::platform::x11
