/*
 * Tells which window is active and which executable owns it. A thread on the events connection
 * feeds X events to the follower, and foreground_window takes the follower's answer, asking the
 * server only when there is none. The thread is started only when both connections are open;
 * without it, an open query connection still answers, but watching is refused.
 */
#include "platform/x11/x11_foreground.h"

#include "common/utf_text.h"
#include "platform/x11/foreground_query.h"

namespace quillet::platform::x11 {

// own_queries_ is declared before queries_, so it already exists when the reference is bound to
// it.
X11Foreground::X11Foreground(const char* display_name)
    : own_queries_(std::make_unique<QueryConnection>(display_name)), queries_(*own_queries_), events_(display_name) {
    if (!queries_ || !events_) {
        return;
    }
    thread_.start(events_.get(), [this] { run(); });
}

X11Foreground::X11Foreground(const char* display_name, QueryConnection& queries)
    : queries_(queries), events_(display_name) {
    if (!queries_ || !events_) {
        return;
    }
    thread_.start(events_.get(), [this] { run(); });
}

void X11Foreground::run() {
    Display* display = events_.get();
    follower_.start(display, DefaultRootWindow(display));
    while (!thread_.quitting() && !events_.lost()) {
        // Xlib may already have read events into its own queue, where polling the socket cannot
        // see them, so the queue is emptied before each sleep.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            follower_.handle(display, event);
        }
        if (events_.lost()) {
            break;
        }
        thread_.wait(-1);
    }
    ended_ = true;
}

WindowId X11Foreground::foreground_window() {
    if (!queries_) {
        return kNoWindow;
    }
    if (const auto window = follower_.active()) {
        return static_cast<WindowId>(*window);
    }
    return static_cast<WindowId>(queries_.ask([](Display* display) { return active_window(display); }));
}

ForegroundApplication X11Foreground::application_of(WindowId window) {
    if (!queries_ || window == kNoWindow) {
        return {};
    }
    const pid_t pid =
        queries_.ask([window](Display* display) { return process_of_window(display, static_cast<Window>(window)); });
    return {utf16_from_utf8(executable_of_process(pid)), {}};
}

// Only the thread hears the window manager announce the active window; without it the worker asks for itself.
bool X11Foreground::watch_foreground(WakeSignal* wake) {
    // A null wake is still passed on after the thread has ended; only a real one needs it running.
    if (!thread_.started() || (wake != nullptr && ended_)) {
        return false;
    }
    follower_.watch(wake);
    return true;
}

} // namespace quillet::platform::x11
