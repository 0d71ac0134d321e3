#include "platform/x11/grab_variants.h"

#include "common/macro_codes.h"
#include "platform/x11/input_translation.h"

#include <X11/X.h>

#include <set>

namespace quillet::platform::x11 {
namespace {

// The core modifier state a code's modifier bits stand for.
unsigned core_modifiers_of(uint32_t code) {
    // The core state does not tell left from right, so both sides of a modifier give the same bit.
    unsigned mods = 0;
    if (code & (kLeftCtrlBit | kRightCtrlBit)) {
        mods |= ControlMask;
    }
    if (code & (kLeftShiftBit | kRightShiftBit)) {
        mods |= ShiftMask;
    }
    if (code & (kLeftAltBit | kRightAltBit)) {
        mods |= Mod1Mask;
    }
    if (code & (kLeftWinBit | kRightWinBit)) {
        mods |= Mod4Mask;
    }
    return mods;
}

} // namespace

std::vector<unsigned> modifier_states_for(const std::vector<uint32_t>& codes) {
    std::set<unsigned> states;
    for (const uint32_t code : codes) {
        const unsigned base = core_modifiers_of(code);
        // A code with Ctrl has base 4; Caps Lock adds 2 and Num Lock 16, which gives 4, 6, 20 and
        // 22. The set merges states that several codes share.
        for (const unsigned locks : {0u, unsigned(LockMask), unsigned(Mod2Mask), unsigned(LockMask | Mod2Mask)}) {
            states.insert(base | locks);
        }
    }
    return {states.begin(), states.end()};
}

std::vector<uint32_t> codes_grabbed_by(const std::vector<uint32_t>& codes, bool button, unsigned detail) {
    std::vector<uint32_t> matching;
    for (const uint32_t code : codes) {
        // Asked for one code at a time, so that a match can be traced back to its code.
        const GrabTargets targets = grab_targets_of({code});
        if ((button ? targets.buttons : targets.keycodes).count(detail)) {
            matching.push_back(code);
        }
    }
    return matching;
}

} // namespace quillet::platform::x11
