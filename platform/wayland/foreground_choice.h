#pragma once
// Which source names the application in front on a Linux session: the X server's active window on X11, and on
// Wayland the desktop's own channel (a GNOME Shell extension, a KWin script, or wlroots' foreign toplevel list with
// Sway's or Hyprland's IPC for the process). Pure: the facts are gathered by the caller, the choice is logged.

#include "common/library_log.h"

#include <string>

namespace quillet::platform::wayland {

enum class ForegroundKind { x11_active_window, gnome_shell, kwin, wlroots, none };

// Where a wlroots desktop names the process of the window in front, beside the foreign toplevel list.
enum class PidLookup { none, sway, hyprland };

struct ForegroundFacts {
    std::string current_desktop;     // XDG_CURRENT_DESKTOP, a colon-separated list, empty when unset
    bool wayland = false;            // WAYLAND_DISPLAY names a compositor
    bool x_display = false;          // DISPLAY names a display (XWayland's too)
    bool gnome_shell_on_bus = false; // org.gnome.Shell has an owner on the session bus
    bool gnome_extension_on = false; // quillet's GNOME Shell extension answers there
    bool kwin_on_bus = false;        // org.kde.KWin has an owner on the session bus
    bool foreign_toplevels = false;  // the compositor offers zwlr_foreign_toplevel_manager_v1
    bool sway_ipc = false;           // SWAYSOCK names Sway's IPC socket
    bool hyprland_ipc = false;       // HYPRLAND_INSTANCE_SIGNATURE names a Hyprland instance
};

struct ForegroundChoice {
    ForegroundKind kind = ForegroundKind::none;
    PidLookup pid_lookup = PidLookup::none;
    // The line that tells the user why, and how loud: a choice that leaves the profiles by application off, or
    // names only app_ids, is a warning.
    LogLevel level = LogLevel::info;
    std::string reason;
};

ForegroundChoice choose_foreground_source(const ForegroundFacts& facts);

} // namespace quillet::platform::wayland
