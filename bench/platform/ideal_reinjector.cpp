/*
 * Turns each press of one grabbed button into a key press and release on a thread that does
 * nothing else. The constructor opens the connection, takes the grab and starts the thread last,
 * so run() has the connection to itself until the destructor joins it. A byte written to the wake
 * pipe is what ends the thread.
 */
#include "bench/platform/ideal_reinjector.h"

#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <poll.h>
#include <unistd.h>

namespace quillet::bench {

IdealReinjector::IdealReinjector(unsigned button, unsigned keycode) : button_(button), keycode_(keycode) {
    display_ = XOpenDisplay(nullptr);
    // Without a display no pipe is made: its descriptors stay -1 and the destructor skips them.
    if (display_ == nullptr || pipe(wake_pipe_) != 0) {
        std::fprintf(stderr, "ideal reinjector: no display or no pipe\n");
        return;
    }
    int opcode = 0;
    int event = 0;
    int error = 0;
    int major = 2;
    int minor = 0;
    if (!XQueryExtension(display_, "XInputExtension", &opcode, &event, &error) ||
        XIQueryVersion(display_, &major, &minor) != Success) {
        std::fprintf(stderr, "ideal reinjector: the server has no XInput 2\n");
        return;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_ButtonPress);
    XISetMask(bits, XI_ButtonRelease);
    XIEventMask mask{XIAllMasterDevices, sizeof(bits), bits};
    XIGrabModifiers any{static_cast<int>(XIAnyModifier), 0};
    // The synchronous mode freezes the pointer at each press until run() calls XIAllowEvents. Zero
    // means that the single entry, which covers every modifier state, was granted.
    const int refused =
        XIGrabButton(display_, XIAllMasterDevices, static_cast<int>(button_), DefaultRootWindow(display_), None,
                     XIGrabModeSync, XIGrabModeAsync, False, &mask, 1, &any);
    XSync(display_, False);
    if (refused != 0) {
        std::fprintf(stderr, "ideal reinjector: the server refused the grab of button %u\n", button_);
        return;
    }
    ready_ = true;
    thread_ = std::thread([this] { run(); });
}

IdealReinjector::~IdealReinjector() {
    if (thread_.joinable()) {
        const char stop = 0;
        if (write(wake_pipe_[1], &stop, 1) != 1) {
            std::perror("ideal reinjector: wake");
        }
        // Joined before anything is closed, since run() still polls the pipe and uses the
        // connection.
        thread_.join();
    }
    for (const int fd : wake_pipe_) {
        if (fd >= 0) {
            close(fd);
        }
    }
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

void IdealReinjector::run() {
    pollfd watched[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}};
    for (;;) {
        // Xlib may already have read events into its own queue, where poll() on the socket cannot
        // see them, so the queue is emptied before each wait.
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.xcookie.type != GenericEvent || !XGetEventData(display_, &event.xcookie)) {
                continue;
            }
            const auto* device_event = static_cast<const XIDeviceEvent*>(event.xcookie.data);
            if (event.xcookie.evtype == XI_ButtonPress) {
                // The held press is the grab's alone from here on; the key goes out behind it in the same flush.
                XIAllowEvents(display_, device_event->deviceid, XIAsyncDevice, CurrentTime);
                XTestFakeKeyEvent(display_, keycode_, True, CurrentTime);
                XTestFakeKeyEvent(display_, keycode_, False, CurrentTime);
                XFlush(display_);
            }
            XFreeEventData(display_, &event.xcookie);
        }
        // There is no timeout: an idle thread sleeps until the server or the destructor writes. A
        // failed poll ends it too.
        if (poll(watched, 2, -1) < 0 || (watched[1].revents & POLLIN) != 0) {
            return;
        }
    }
}

} // namespace quillet::bench
