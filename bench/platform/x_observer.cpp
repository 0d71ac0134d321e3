/*
 * Records what an X client can see of input and window changes, each with a time, so that
 * benchmarks can time steps from outside. The constructor opens a connection, maps a window and
 * waits for it to get the focus. After that nothing runs in the background: events enter the
 * shared log only while a caller is inside a waiting call, which reads the X connection and, if
 * one was given, a pipe of start stamps. Waits, searches and window activation all work on that
 * log, which grows until it is cleared.
 */
#include "bench/platform/x_observer.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <poll.h>
#include <unistd.h>

namespace quillet::bench {
namespace {

// A focus request made before the window manager has mapped the window fails; it is repeated.
int ignore_error(Display*, XErrorEvent*) { return 0; }

std::optional<SeenEvent::Kind> kind_of_raw(int evtype) {
    switch (evtype) {
    case XI_RawKeyPress:
        return SeenEvent::Kind::raw_key_press;
    case XI_RawKeyRelease:
        return SeenEvent::Kind::raw_key_release;
    case XI_RawButtonPress:
        return SeenEvent::Kind::raw_button_press;
    case XI_RawButtonRelease:
        return SeenEvent::Kind::raw_button_release;
    default:
        return std::nullopt;
    }
}

std::optional<SeenEvent::Kind> kind_of_core(int type) {
    switch (type) {
    case KeyPress:
        return SeenEvent::Kind::key_press;
    case KeyRelease:
        return SeenEvent::Kind::key_release;
    case ButtonPress:
        return SeenEvent::Kind::button_press;
    case ButtonRelease:
        return SeenEvent::Kind::button_release;
    default:
        return std::nullopt;
    }
}

} // namespace

// When no display opens, the constructor returns early and ready() stays false. Other methods use
// display_ without testing it, so callers must check ready() first.
XObserver::XObserver(int x, int y, unsigned width, unsigned height) {
    display_ = XOpenDisplay(nullptr);
    if (!display_) {
        return;
    }
    // Xlib's default handler ends the process on a protocol error. The replacement applies to
    // every connection in the process, not just this one.
    XSetErrorHandler(ignore_error);
    const Window root = DefaultRootWindow(display_);
    net_active_window_ = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);

    int event_base = 0;
    int error_base = 0;
    int major = 2;
    int minor = 2;
    // Raw events are selected on the root window, and from the master devices only, so a press is
    // not also reported for the physical device behind it. If XInput 2 is absent, the raw kinds
    // simply never appear in the log.
    if (XQueryExtension(display_, "XInputExtension", &xi_opcode_, &event_base, &error_base) &&
        XIQueryVersion(display_, &major, &minor) == Success) {
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_RawKeyPress);
        XISetMask(bits, XI_RawKeyRelease);
        XISetMask(bits, XI_RawButtonPress);
        XISetMask(bits, XI_RawButtonRelease);
        XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
        XISelectEvents(display_, root, &mask, 1);
    }
    XSelectInput(display_, root, PropertyChangeMask);

    window_ = XCreateSimpleWindow(display_, root, x, y, width, height, 0, 0, WhitePixel(display_, 0));
    XSizeHints hints{};
    hints.flags = USPosition | PPosition;
    hints.x = x;
    hints.y = y;
    XSetWMNormalHints(display_, window_, &hints);
    XStoreName(display_, window_, "quillet benchmark client");
    // Xlib takes format 32 property data as an array of long, even where long has 64 bits, so the
    // pid must be stored in a long.
    const long pid = getpid();
    XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    // The startup loop depends on two of these masks: StructureNotifyMask brings the MapNotify
    // that sets mapped_, and FocusChangeMask brings the FocusIn that sets ready_.
    XSelectInput(display_, window_,
                 KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | FocusChangeMask |
                     StructureNotifyMask);
    // A window manager that is still starting may miss the map request or refuse the focus; both are asked
    // again until the focus comes.
    for (int attempt = 0; attempt < 50 && !ready_; ++attempt) {
        if (mapped_) {
            XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        } else {
            XMapRaised(display_, window_);
        }
        XFlush(display_);
        // The predicate accepts nothing, so this reads events for the full 100 ms; 50 attempts
        // give the window about 5 s to get the focus.
        wait_for([](const SeenEvent&) { return false; }, Clock::now() + std::chrono::milliseconds(100));
    }
    clear();
}

// Closing the connection also destroys the window. The descriptor passed to watch_program_starts
// stays open and remains the caller's.
XObserver::~XObserver() {
    if (display_) {
        XCloseDisplay(display_);
    }
}

void XObserver::watch_keys_of(Window other) {
    // This replaces the mask this client had chosen for that window, so passing the observer's own
    // window would end its button, focus and map events.
    XSelectInput(display_, other, KeyPressMask | KeyReleaseMask);
    XFlush(display_);
}

std::optional<SeenEvent> XObserver::wait_for(const std::function<bool(const SeenEvent&)>& wanted,
                                             Clock::time_point deadline) {
    // Only events logged after this call begins are tested. One read can log a press and its
    // release together; a wait that returns the press leaves the release behind this starting
    // point for the next wait, and find_or_wait_for is needed to see it.
    std::size_t examined = log_.size();
    for (;;) {
        // Reading comes before both the deadline test and the poll. A deadline of now therefore
        // still collects what has arrived, and events already in Xlib's own queue, which poll
        // cannot see, do not leave the loop asleep.
        read_pending();
        for (; examined < log_.size(); ++examined) {
            if (wanted(log_[examined])) {
                return log_[examined];
            }
        }
        if (Clock::now() >= deadline) {
            return std::nullopt;
        }
        pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {program_fd_, POLLIN, 0}};
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
        // ppoll takes nanoseconds, so short waits keep their length: 200 microseconds left becomes
        // 0 s and 200000 ns, which poll's whole milliseconds could not express.
        const timespec timeout{static_cast<time_t>(left.count() / 1000000000),
                               static_cast<long>(left.count() % 1000000000)};
        if (left.count() > 0 && ppoll(fds, program_fd_ >= 0 ? 2 : 1, &timeout, nullptr) > 0 &&
            (fds[1].revents & POLLIN)) {
            read_program_starts();
        }
    }
}

std::optional<SeenEvent> XObserver::find_or_wait_for(const std::function<bool(const SeenEvent&)>& wanted,
                                                     Clock::time_point deadline) {
    // The search runs from the oldest entry, so a leftover from an earlier step can match; clear
    // the log first when only a new event should count.
    for (const SeenEvent& event : log_) {
        if (wanted(event)) {
            return event;
        }
    }
    return wait_for(wanted, deadline);
}

void XObserver::drain() {
    wait_for([](const SeenEvent&) { return false; }, Clock::now());
}

std::optional<Clock::time_point> XObserver::first(SeenEvent::Kind kind, unsigned long detail) const {
    for (const SeenEvent& event : log_) {
        if (event.kind == kind && event.detail == detail) {
            return event.at;
        }
    }
    return std::nullopt;
}

void XObserver::read_pending() {
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        // The time is taken before any further handling, so the round trip to the server in
        // active_window() does not add to it.
        const Clock::time_point at = Clock::now();
        if (event.type == MapNotify && event.xmap.window == window_) {
            mapped_ = true;
            XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        } else if (event.type == FocusIn && event.xfocus.window == window_) {
            // Set once and never reset: losing the focus later does not make ready() false.
            ready_ = true;
        } else if (const auto kind = kind_of_core(event.type)) {
            // Key and button events share their layout up to the keycode or button.
            const unsigned long detail =
                event.type == KeyPress || event.type == KeyRelease ? event.xkey.keycode : event.xbutton.button;
            log_.push_back(SeenEvent{*kind, detail, event.xany.window, at});
        } else if (event.type == PropertyNotify && event.xproperty.atom == net_active_window_) {
            // The notification does not carry the new value, so the property is read now. After
            // two quick changes, both entries may name the later window.
            if (const auto active = active_window()) {
                log_.push_back(SeenEvent{SeenEvent::Kind::active_window, *active, 0, at});
            }
        } else if (event.type == GenericEvent && event.xcookie.extension == xi_opcode_ &&
                   XGetEventData(display_, &event.xcookie)) {
            if (const auto kind = kind_of_raw(event.xcookie.evtype)) {
                const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
                log_.push_back(SeenEvent{*kind, static_cast<unsigned long>(raw->detail), 0, at});
            }
            XFreeEventData(display_, &event.xcookie);
        }
    }
}

void XObserver::read_program_starts() {
    int64_t stamps[16];
    const ssize_t got = read(program_fd_, stamps, sizeof stamps);
    // A failed read gives -1, and -1 / 8 is 0, so nothing is logged; 24 bytes give three entries.
    // Their times are the program's own stamps, so the log is not strictly in time order.
    for (ssize_t i = 0; i < got / static_cast<ssize_t>(sizeof(int64_t)); ++i) {
        log_.push_back(
            SeenEvent{SeenEvent::Kind::program_started, 0, 0, Clock::time_point(std::chrono::nanoseconds(stamps[i]))});
    }
}

std::optional<Window> XObserver::active_window() {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::optional<Window> active;
    if (XGetWindowProperty(display_, DefaultRootWindow(display_), net_active_window_, 0, 1, False, XA_WINDOW, &type,
                           &format, &items, &remaining, &data) == Success &&
        data) {
        // Xlib hands back a format 32 item as an unsigned long, hence the cast. A stored 0 is
        // returned as window 0, not as an empty result.
        if (items == 1 && format == 32) {
            active = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
        }
        XFree(data);
    }
    return active;
}

// A target that is already active brings no new announcement to wait for, so the current time is
// returned. Otherwise up to five requests wait 500 ms each, and the result is empty after about
// 2.5 s. An announcement that arrives just after one wait ends stays queued and counts for the
// next.
std::optional<Clock::time_point> XObserver::activate(Window target) {
    if (active_window() == target) {
        return Clock::now();
    }
    // A window manager that is busy may drop the request; it is made again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = target;
        message.xclient.message_type = net_active_window_;
        message.xclient.format = 32;
        message.xclient.data.l[0] = 2; // asked by a pager, which the window manager always honours
        message.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &message);
        XFlush(display_);
        const auto named = wait_for(
            [&](const SeenEvent& event) {
                return event.kind == SeenEvent::Kind::active_window && event.detail == target;
            },
            Clock::now() + std::chrono::milliseconds(500));
        if (named) {
            return named->at;
        }
    }
    return std::nullopt;
}

void XObserver::point_at(Window target) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, target, &attributes);
    XWarpPointer(display_, None, target, 0, 0, 0, 0, attributes.width / 2, attributes.height / 2);
    // XSync waits until the server has handled the move. Clicks sent afterwards over another
    // connection, as the benchmarks do, could otherwise overtake it and land in the old window.
    XSync(display_, False);
}

} // namespace quillet::bench
