#pragma once
// The IPC sockets of Sway and Hyprland, asked for the process of the focused window. Each question is one
// blocking exchange with a bound of half a second, so a compositor that hangs costs one late answer, not a thread.

#include "platform/wayland/wlroots/window_process.h"

#include <optional>
#include <string>

namespace quillet::platform::wayland {

class SwayIpc {
public:
    // The socket SWAYSOCK names; empty when unset.
    static std::string socket_path();
    explicit SwayIpc(std::string path);
    SwayIpc(const SwayIpc&) = delete;
    SwayIpc& operator=(const SwayIpc&) = delete;
    ~SwayIpc();

    // Sway's answer to a message of `type` (0 runs a command, 4 gets the tree) with `payload`; nothing, with a
    // line, when Sway cannot be reached or does not answer in time. Connects on first use and after a failure.
    std::optional<std::string> exchange(uint32_t type, const std::string& payload);
    std::optional<FocusedWindow> focused_window();

private:
    bool connect_socket();
    void disconnect();

    std::string path_;
    int fd_ = -1;
};

// Hyprland's request socket for the instance HYPRLAND_INSTANCE_SIGNATURE names: under XDG_RUNTIME_DIR/hypr since
// Hyprland 0.40, under /tmp/hypr before; empty when unset or neither exists.
std::string hyprland_socket_path();
// The active window's process, through one connection to `socket` (Hyprland answers one request a connection).
std::optional<FocusedWindow> hyprland_focused_window(const std::string& socket);

} // namespace quillet::platform::wayland
