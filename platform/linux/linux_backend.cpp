#include "platform/linux/linux_backend.h"

#include "platform/evdev/evdev_backend.h"
#include "platform/linux/session_sources.h"
#include "platform/linux/wayland_foreground.h"
#include "platform/posix/code_folder.h"
#include "platform/x11/x11_backend.h"
#include "platform/x11/x11_clipboard.h"
#include "platform/x11/x11_foreground.h"

#include <cstdlib>

namespace quillet::platform {
namespace linux_desktop {
namespace {

std::unique_ptr<Clipboard> session_clipboard(const SessionFacts& facts) {
    if (facts.wayland) {
        return std::make_unique<WlCopyClipboard>();
    }
    if (is_x11_session(facts)) {
        return std::make_unique<x11::X11Clipboard>(nullptr);
    }
    return std::make_unique<NoClipboard>();
}

// On Wayland the desktop's own channel (GNOME Shell, KWin, wlroots), as the Wayland foreground library in
// `library_folder` chooses and logs it when it is first asked; where none serves, no window is named and the
// current profile applies.
std::unique_ptr<ForegroundSource> session_foreground(const SessionFacts& facts, const std::string& library_folder) {
    if (is_x11_session(facts)) {
        return std::make_unique<x11::X11Foreground>(nullptr);
    }
    if (facts.wayland) {
        return wayland_foreground_on_first_use(library_folder);
    }
    return std::make_unique<NoForeground>();
}

bool is_set(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

} // namespace

std::unique_ptr<Backend> make_linux_backend(InputBackend input, const SessionFacts& facts,
                                            const std::string& library_folder) {
    if (input == InputBackend::evdev) {
        return std::make_unique<evdev::EvdevBackend>(session_foreground(facts, library_folder),
                                                     session_clipboard(facts));
    }
    // Without a reachable display the X11 backend installs nothing and all input passes.
    return std::make_unique<x11::X11Backend>();
}

} // namespace linux_desktop

std::unique_ptr<Backend> make_backend() {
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
    return make_linux_backend(choice.backend, facts, posix::folder_of_this_code());
}

} // namespace quillet::platform
