#pragma once
// What the program's window tells the user of this desktop while the engine is stopped (it runs only while the
// window sits in the tray): whether the engine will see all input here, and what will name the application in front.
// Made by the same choices the libraries make when they start, over the same facts, so the window says what the
// engine will do; the libraries log the same choice when they start.

#include <string>

namespace quillet::platform {

enum class ForegroundReport {
    process,             // the desktop names the process in front: profiles by application work
    app_id_only,         // only the window's app_id, which profiles match with their executable's name
    gnome_extension_off, // GNOME Shell, whose extension of quillet's is not switched on (or not loaded yet)
    none,                // nothing names it: the current profile applies to every application
};

struct SessionReport {
    // The kernel's devices would carry the input here (a Wayland session), but this user cannot open them.
    bool input_rights_missing = false;
    ForegroundReport foreground = ForegroundReport::process;
    // The session's own name for its desktop (XDG_CURRENT_DESKTOP), as the window may quote it.
    std::string desktop;
};

// This session, looked at now. Asks the session bus and the compositor, and opens the input devices a moment to see
// whether it may, as the libraries do when they start.
SessionReport report_session();

} // namespace quillet::platform
