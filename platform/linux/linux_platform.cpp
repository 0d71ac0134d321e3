// The desktop backend of a Linux session, chosen when a library first needs it.

#include "platform/evdev/evdev_platform.h"
#include "platform/linux/backend_choice.h"
#include "platform/x11/x11_platform.h"

#include <cstdlib>

namespace quillet::platform {
namespace {

bool is_set(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

} // namespace

std::unique_ptr<Platform> make_platform() {
    using namespace linux_desktop;
    SessionFacts facts;
    if (const char* forced = std::getenv("QUILLET_INPUT_BACKEND")) {
        facts.forced = forced;
    }
    facts.x_display = is_set("DISPLAY");
    facts.wayland = is_set("WAYLAND_DISPLAY");
    facts.evdev_usable = facts.forced != "x11" && evdev::evdev_usable();
    const BackendChoice choice = choose_input_backend(facts);
    log_line(choice.level, "%s", choice.reason.c_str());
    if (choice.backend == InputBackend::evdev) {
        return std::make_unique<evdev::EvdevPlatform>(
            is_x11_session(facts) ? std::make_unique<x11::X11Platform>() : nullptr, facts.wayland);
    }
    // Without a reachable display the X11 backend installs nothing and all input passes.
    return std::make_unique<x11::X11Platform>();
}

} // namespace quillet::platform
