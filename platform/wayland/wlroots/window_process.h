#pragma once
// What Sway's and Hyprland's IPC say of the focused window, read out of their JSON answers. Pure.

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace quillet::platform::wayland {

struct FocusedWindow {
    pid_t pid = 0;
    std::string app_id; // Sway's app_id (its X11 class for an XWayland window), Hyprland's class
};

// The focused window in Sway's answer to get_tree: the node marked focused, among the tiled and floating ones.
// Nothing when no window is focused (a workspace or an output may be) or the text is not such a tree.
std::optional<FocusedWindow> focused_in_sway_tree(std::string_view json);

// The window in Hyprland's answer to "j/activewindow"; nothing when none is active or the text is not one.
std::optional<FocusedWindow> hyprland_active_window(std::string_view json);

} // namespace quillet::platform::wayland
