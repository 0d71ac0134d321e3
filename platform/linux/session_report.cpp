/*
 * Works out what a Linux session offers: whether rights to the kernel's devices are missing, and
 * how well the window in front can be named. report_session gathers the facts from the environment
 * and the device probe, then hands them to session_report, which derives its answers from those
 * arguments. No state is kept here between calls.
 */
#include "platform/linux/session_report.h"

#include "platform/evdev/evdev_backend.h"
#include "platform/wayland/foreground_sources.h"

#include <cstdlib>

namespace quillet::platform {
namespace linux_desktop {
namespace {

ForegroundReport foreground_report(const SessionFacts& session, const wayland::ForegroundFacts& facts) {
    using wayland::ForegroundKind;
    const wayland::ForegroundChoice choice = wayland::choose_foreground_source(facts);
    switch (choice.kind) {
    case ForegroundKind::x11_active_window:
        // The X server names the active window to either backend only on an X11 session.
        return is_x11_session(session) ? ForegroundReport::process : ForegroundReport::none;
    case ForegroundKind::gnome_shell:
        // GNOME Shell can be the chosen source while its extension is off; that gets its own
        // answer instead of none.
        return facts.gnome_extension_on ? ForegroundReport::process : ForegroundReport::gnome_extension_off;
    case ForegroundKind::kwin:
        return ForegroundReport::process;
    case ForegroundKind::wlroots:
        return choice.pid_lookup == wayland::PidLookup::none ? ForegroundReport::app_id_only
                                                             : ForegroundReport::process;
    case ForegroundKind::none:
        break;
    }
    return ForegroundReport::none;
}

bool is_set(const char* variable) {
    // An empty variable counts as unset, so WAYLAND_DISPLAY= does not make a Wayland session.
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

} // namespace

SessionReport session_report(const SessionFacts& session, const wayland::ForegroundFacts& foreground) {
    SessionReport report;
    // The what-if goes into a copy, so the test below still sees the real evdev_usable.
    SessionFacts with_rights = session;
    with_rights.evdev_usable = true;
    // Missing where the backend would take the kernel's devices if it could, on a session where nothing else sees
    // every application's input.
    report.input_rights_missing =
        session.wayland && !session.evdev_usable && choose_input_backend(with_rights).backend == InputBackend::evdev;
    report.foreground = foreground_report(session, foreground);
    report.desktop = foreground.current_desktop;
    return report;
}

} // namespace linux_desktop

SessionReport report_session() {
    linux_desktop::SessionFacts session;
    if (const char* forced = std::getenv("QUILLET_INPUT_BACKEND")) {
        session.forced = forced;
    }
    session.x_display = linux_desktop::is_set("DISPLAY");
    session.wayland = linux_desktop::is_set("WAYLAND_DISPLAY");
    // The comparison comes first, so a forced x11 skips the device probe.
    session.evdev_usable = session.forced != "x11" && evdev::evdev_usable();
    return linux_desktop::session_report(session, wayland::gather_foreground_facts());
}

} // namespace quillet::platform
