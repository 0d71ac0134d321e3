/*
 * Takes the whole keyboard and pointer for a recording and pins the pointer to a tiny window
 * placed where it stands. start creates that window and makes the first attempt, retry asks again
 * for whichever grab is missing, and end releases both and resets the state for another start.
 * retry relies on the window, so it belongs between start and end.
 */
#include "platform/x11/recording_grab.h"

#include "common/library_log.h"
#include "platform/x11/xi_event_mask.h"

namespace quillet::platform::x11 {

void RecordingGrab::start() {
    active_ = true;
    // The pointer is confined to a 1x1 window under it, so it stands still while recording.
    Window root_return = None;
    Window child = None;
    int x = 0;
    int y = 0;
    int window_x = 0;
    int window_y = 0;
    unsigned mask = 0;
    XQueryPointer(display_, root_, &root_return, &child, &x, &y, &window_x, &window_y, &mask);
    XSetWindowAttributes attributes{};
    // Keeps a window manager from intercepting the map request. The window has to be viewable by
    // the time of retry, because XGrabPointer fails on a confining window that is not.
    attributes.override_redirect = True;
    anchor_ = XCreateWindow(display_, root_, x, y, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                            CWOverrideRedirect, &attributes);
    XMapWindow(display_, anchor_);
    XSync(display_, False);
    retry();
    if (!keyboard_grabbed_) {
        log_line(LogLevel::warning, "another program holds the keyboard; recording waits for it");
    }
    if (!pointer_grabbed_) {
        log_line(LogLevel::warning, "another program holds the pointer; recording waits for it");
    }
}

void RecordingGrab::retry() {
    if (!keyboard_grabbed_) {
        XiEventMask events(keyboard_id_, {XI_KeyPress, XI_KeyRelease});
        keyboard_grabbed_ = XIGrabDevice(display_, keyboard_id_, root_, CurrentTime, None, XIGrabModeAsync,
                                         XIGrabModeAsync, False, &events.mask) == GrabSuccess;
    }
    if (!pointer_grabbed_) {
        // Uses the core call because XIGrabDevice takes no window to confine the pointer to.
        pointer_grabbed_ = XGrabPointer(display_, root_, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                        GrabModeAsync, GrabModeAsync, anchor_, None, CurrentTime) == GrabSuccess;
    }
    XFlush(display_);
}

void RecordingGrab::end() {
    if (keyboard_grabbed_) {
        XIUngrabDevice(display_, keyboard_id_, CurrentTime);
    }
    if (pointer_grabbed_) {
        XUngrabPointer(display_, CurrentTime);
    }
    XDestroyWindow(display_, anchor_);
    anchor_ = None;
    keyboard_grabbed_ = false;
    pointer_grabbed_ = false;
    active_ = false;
}

} // namespace quillet::platform::x11
