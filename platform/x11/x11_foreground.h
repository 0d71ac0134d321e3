#pragma once
// The application in front on an X11 session: the active window as the window manager announces it, followed on a
// thread and connection of its own, and the executable of the process that owns it. Serves the X11 backend and the
// kernel-device backend on an X11 session alike.

#include "platform/foreground_source.h"
#include "platform/x11/active_window_follower.h"
#include "platform/x11/x_connection.h"

#include <atomic>
#include <memory>

namespace quillet::platform::x11 {

class X11Foreground final : public ForegroundSource {
public:
    // Connects to `display_name`, the default display when null. Without a reachable display no window is named
    // and nothing is watched. The queries go on a connection of its own, or on `queries`, shared with others.
    explicit X11Foreground(const char* display_name);
    X11Foreground(const char* display_name, QueryConnection& queries);
    X11Foreground(const X11Foreground&) = delete;
    X11Foreground& operator=(const X11Foreground&) = delete;

    WindowId foreground_window() override;
    ForegroundApplication application_of(WindowId window) override;
    // False when no thread follows the window manager (no display, or it was lost).
    bool watch_foreground(WakeSignal* wake) override;

private:
    void run();

    std::unique_ptr<QueryConnection> own_queries_;
    QueryConnection& queries_;
    XConnection events_;
    ActiveWindowFollower follower_;
    std::atomic<bool> ended_{false};
    ConnectionThread thread_;
};

} // namespace quillet::platform::x11
