#pragma once
// While a macro is recorded, keyboard and pointer are grabbed whole and the pointer stands still. Another program
// may hold either for a moment (the program's own window holds the pointer while the button that starts the
// recording is down); the grab is then asked for again until it is had.

#include <X11/Xlib.h>

namespace quillet::platform::x11 {

class RecordingGrab {
public:
    RecordingGrab(Display* display, Window root, int keyboard_id)
        : display_(display), root_(root), keyboard_id_(keyboard_id) {}

    void start();
    // Asks again for what another program still holds.
    void retry();
    void end();
    bool active() const { return active_; }
    // Active, and keyboard or pointer not had yet.
    bool waiting() const { return active_ && (!keyboard_grabbed_ || !pointer_grabbed_); }

private:
    Display* const display_;
    const Window root_;
    const int keyboard_id_;
    bool active_ = false;
    bool keyboard_grabbed_ = false;
    bool pointer_grabbed_ = false;
    Window anchor_ = None;
};

} // namespace quillet::platform::x11
