#pragma once
// The application in front on a wlroots desktop (Sway, Hyprland, labwc, river), from the compositor's foreign
// toplevel list (zwlr_foreign_toplevel_manager_v1): the toplevel marked activated names its app_id. Where Sway's or
// Hyprland's IPC is at hand it is asked, at each change, for the focused window's process, and so the executable;
// elsewhere only the app_id is known.

#include "platform/wayland/announced_foreground.h"
#include "platform/wayland/foreground_choice.h"
#include "platform/wayland/watch_thread.h"

#include <memory>

namespace quillet::platform::wayland {

class ForeignToplevelSource final : public AnnouncedForeground {
public:
    // Null, with a line saying why, when the compositor cannot be reached or offers no foreign toplevel list.
    static std::unique_ptr<ForeignToplevelSource> start(PidLookup lookup);
    ~ForeignToplevelSource() override;

    // The compositor's connection and what it said; touched by the watch thread only, once that runs.
    struct Connection;

private:
    explicit ForeignToplevelSource(std::unique_ptr<Connection> connection);
    void run(int stop_fd);
    // After a batch of events: announces the activated toplevel when it or its app_id changed.
    void settle();

    std::unique_ptr<Connection> connection_;
    WatchThread watch_;
};

// Whether the compositor WAYLAND_DISPLAY names offers the foreign toplevel list: one connection and round trip.
bool compositor_offers_foreign_toplevels();

} // namespace quillet::platform::wayland
