#include "platform/x11/active_window_follower.h"

#include "common/library_log.h"
#include "platform/x11/foreground_query.h"

namespace quillet::platform::x11 {

void ActiveWindowFollower::start(Display* display, Window root) {
    net_active_window_ = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    XSelectInput(display, root, PropertyChangeMask);
    const Window window = active_window(display);
    if (window == None) {
        log_line(LogLevel::info, "no window manager names an active window yet; profiles chosen by application "
                                 "apply once one does");
    }
    active_ = window;
    known_ = true;
    // Until now the active window was asked for on another connection, whose answer may be older.
    std::lock_guard<std::mutex> lock(watch_mutex_);
    if (watch_ != nullptr) {
        watch_->signal();
    }
}

void ActiveWindowFollower::handle(Display* display, const XEvent& event) {
    if (event.type == PropertyNotify && event.xproperty.atom == net_active_window_) {
        store(active_window(display));
    }
}

void ActiveWindowFollower::store(Window window) {
    if (active_.exchange(window) == window) {
        // Window managers write the property again on focus events that change nothing.
        return;
    }
    std::lock_guard<std::mutex> lock(watch_mutex_);
    if (watch_ != nullptr) {
        watch_->signal();
    }
}

std::optional<Window> ActiveWindowFollower::active() const {
    if (!known_) {
        return std::nullopt;
    }
    return active_.load();
}

void ActiveWindowFollower::watch(WakeSignal* wake) {
    std::lock_guard<std::mutex> lock(watch_mutex_);
    watch_ = wake;
}

} // namespace quillet::platform::x11
