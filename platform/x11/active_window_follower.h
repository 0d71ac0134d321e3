#pragma once
// The active window as the window manager announces it, followed on the root window's property changes, so that
// asking for it costs no round trip to the server, and whoever watches it is told when it changes.

#include "platform/wake_signal.h"

#include <X11/Xlib.h>

#include <atomic>
#include <mutex>
#include <optional>

namespace quillet::platform::x11 {

class ActiveWindowFollower {
public:
    // On the thread that reads the connection's events: asks for the root window's property changes and reads the
    // active window once.
    void start(Display* display, Window root);
    // Reads the active window again when the event announces a change of it.
    void handle(Display* display, const XEvent& event);
    // From any thread; nullopt until it has been read once.
    std::optional<Window> active() const;
    // From any thread: `wake` is signalled after each change of the active window (and once it has first been
    // read); null ends that, and the signal given before is not touched once the call returns.
    void watch(WakeSignal* wake);

private:
    void store(Window window);

    Atom net_active_window_ = None;
    std::atomic<bool> known_{false};
    std::atomic<Window> active_{None};
    std::mutex watch_mutex_;
    WakeSignal* watch_ = nullptr;
};

} // namespace quillet::platform::x11
