// quillet-input-rights: run as root through pkexec when the user asks quillet's window for the rights to the input
// devices. It takes nothing from its caller: no argument, no variable, no file; see rights_rule.h for what it does.
// Exit status: 0 the rights are given and applied, 1 the rule could not be placed, 2 it was called with arguments,
// 3 the rule is placed but udev did not apply it (the next start of the machine does). pkexec keeps 126 and 127
// for a dismissed or failed password question.

#include "packaging/linux/input_rights/rights_rule.h"

#include <cstdio>

#ifndef QUILLET_RIGHTS_ROOT
#define QUILLET_RIGHTS_ROOT "/"
#endif

int main(int argc, char**) {
    using namespace quillet::input_rights;
    if (argc > 1) {
        std::fprintf(stderr, "quillet-input-rights takes no arguments\n");
        return 2;
    }
    const PlaceResult placed = place_rule(QUILLET_RIGHTS_ROOT);
    if (placed.placed == Placed::refused || placed.placed == Placed::failed) {
        std::fprintf(stderr, "%s\n", placed.message.c_str());
        return 1;
    }
    std::printf("%s\n", placed.message.c_str());
    const std::string failed = apply_rule(QUILLET_RIGHTS_ROOT);
    if (!failed.empty()) {
        std::fprintf(stderr, "the rule is in place, but udev did not apply it now (%s)\n", failed.c_str());
        return 3;
    }
    std::printf("the input devices and /dev/uinput go to whoever is logged in at this machine's seat\n");
    return 0;
}
