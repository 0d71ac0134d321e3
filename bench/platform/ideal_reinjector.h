#pragma once
// The floor of the engine's design on X11: the least a program can do to turn a press of one button into a key,
// the way the engine does it. One passive XInput 2 grab on the master devices holds each press back; a thread of
// its own, on a connection of its own, reads the press, lets the server go on without it and types the key through
// XTest, all sent with one flush. It decides nothing, matches nothing and queues nothing, so what the engine takes
// beyond it is the engine's own cost.

#include <X11/Xlib.h>

#include <atomic>
#include <thread>

namespace quillet::bench {

class IdealReinjector {
public:
    // Grabs `button` on the display in DISPLAY; each press of it types the key of `keycode`.
    IdealReinjector(unsigned button, unsigned keycode);
    ~IdealReinjector();
    IdealReinjector(const IdealReinjector&) = delete;
    IdealReinjector& operator=(const IdealReinjector&) = delete;

    // Whether the grab is in force and the thread reads its presses.
    bool ready() const { return ready_; }

private:
    void run();

    Display* display_ = nullptr;
    const unsigned button_;
    const unsigned keycode_;
    int wake_pipe_[2] = {-1, -1};
    bool ready_ = false;
    std::thread thread_;
};

} // namespace quillet::bench
