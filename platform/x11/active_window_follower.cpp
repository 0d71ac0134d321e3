#include "platform/x11/active_window_follower.h"

#include "platform/x11/foreground_query.h"

namespace quillet::platform::x11 {

void ActiveWindowFollower::start(Display* display, Window root) {
    net_active_window_ = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    XSelectInput(display, root, PropertyChangeMask);
    active_ = active_window(display);
    known_ = true;
}

void ActiveWindowFollower::handle(Display* display, const XEvent& event) {
    if (event.type == PropertyNotify && event.xproperty.atom == net_active_window_) {
        active_ = active_window(display);
    }
}

std::optional<Window> ActiveWindowFollower::active() const {
    if (!known_) {
        return std::nullopt;
    }
    return active_.load();
}

} // namespace quillet::platform::x11
