/*
 * Turns the gathered session facts into a backend, a log level and a line for the user.
 * choose_input_backend() obeys a forced name first and otherwise leaves it to chosen_by_itself(),
 * which takes the first backend the facts allow.
 */
#include "platform/linux/backend_choice.h"

namespace quillet::platform::linux_desktop {
namespace {

constexpr const char* kNoDeviceRights = "this user cannot open the input devices and /dev/uinput";

BackendChoice chosen_by_itself(const SessionFacts& facts, std::string prefix) {
    if (facts.evdev_usable) {
        return {InputBackend::evdev, LogLevel::info,
                prefix + "input through the kernel's devices: this user can open them and /dev/uinput"};
    }
    // Tested before the plain X display, which would match here too and lose the warning.
    if (facts.x_display && facts.wayland) {
        return {InputBackend::x11, LogLevel::warning,
                prefix +
                    "input through the X server, so only X applications' input is seen on this Wayland "
                    "session: " +
                    kNoDeviceRights};
    }
    if (facts.x_display) {
        return {InputBackend::x11, LogLevel::info, prefix + "input through the X server: " + kNoDeviceRights};
    }
    return {InputBackend::none, LogLevel::warning,
            prefix + "no input is watched: " + kNoDeviceRights + ", and there is no X display"};
}

} // namespace

BackendChoice choose_input_backend(const SessionFacts& facts) {
    if (facts.forced == "evdev") {
        if (facts.evdev_usable) {
            return {InputBackend::evdev, LogLevel::info,
                    "input through the kernel's devices, as QUILLET_INPUT_BACKEND asks"};
        }
        // A forced backend is kept even when it cannot work; only the level and the text tell.
        return {InputBackend::evdev, LogLevel::warning,
                std::string("input through the kernel's devices, as QUILLET_INPUT_BACKEND asks, though ") +
                    kNoDeviceRights + ": all input passes untouched"};
    }
    if (facts.forced == "x11") {
        return {InputBackend::x11, facts.x_display ? LogLevel::info : LogLevel::warning,
                facts.x_display ? "input through the X server, as QUILLET_INPUT_BACKEND asks"
                                : "input through the X server, as QUILLET_INPUT_BACKEND asks, though there is no X "
                                  "display: all input passes untouched"};
    }
    if (!facts.forced.empty()) {
        BackendChoice choice =
            chosen_by_itself(facts, "QUILLET_INPUT_BACKEND=" + facts.forced + " names no backend (evdev or x11); ");
        // An unknown name falls back to the automatic choice but is raised to a warning, so a
        // misspelling shows. The names are case-sensitive: "X11" where evdev is usable gives evdev
        // at warning level, not info.
        choice.level = LogLevel::warning;
        return choice;
    }
    return chosen_by_itself(facts, "");
}

// A Wayland session often has an X display as well, for X applications, so a display alone does
// not prove an X11 session.
bool is_x11_session(const SessionFacts& facts) { return facts.x_display && !facts.wayland; }

} // namespace quillet::platform::linux_desktop
