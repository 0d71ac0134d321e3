#pragma once
// A benchmark's test application on the X server: a window of its own that takes the keyboard focus, and what
// this client hears, each event with the moment it was read: keys and buttons delivered to its window (and keys
// delivered to other windows it watches), the server's raw device events (the moment the server took a press
// from its device, before any grab held it), changes of the active window, and the start stamps that a started
// program writes into a pipe. Steps of a press path can so be timed from outside the engine.

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace quillet::bench {

using Clock = std::chrono::steady_clock;

struct SeenEvent {
    enum class Kind {
        key_press,
        key_release,
        button_press,
        button_release,
        raw_key_press,
        raw_key_release,
        raw_button_press,
        raw_button_release,
        active_window,
        program_started,
    };
    Kind kind = Kind::key_press;
    unsigned long detail = 0; // keycode or button; the window named active for active_window
    Window window = 0;        // the window a delivered event went to
    Clock::time_point at;     // for program_started, the program's own stamp
};

class XObserver {
public:
    // Opens its own connection to the display in DISPLAY and maps its window at the given place.
    XObserver(int x, int y, unsigned width, unsigned height);
    ~XObserver();
    XObserver(const XObserver&) = delete;
    XObserver& operator=(const XObserver&) = delete;

    // Whether the window is up and has the keyboard focus.
    bool ready() const { return ready_; }
    Display* display() const { return display_; }
    Window window() const { return window_; }

    // Hears the keys delivered to another client's window too.
    void watch_keys_of(Window other);
    // Hears the start stamps written into `fd`: the CLOCK_MONOTONIC nanoseconds at which a program began.
    void watch_program_starts(int fd) { program_fd_ = fd; }

    // Reads events until one satisfies `wanted` or the deadline passes. Every event read stays in the log.
    std::optional<SeenEvent> wait_for(const std::function<bool(const SeenEvent&)>& wanted, Clock::time_point deadline);
    // The same, but an event already in the log counts too.
    std::optional<SeenEvent> find_or_wait_for(const std::function<bool(const SeenEvent&)>& wanted,
                                              Clock::time_point deadline);
    // Reads what has already come, without waiting.
    void drain();
    const std::vector<SeenEvent>& log() const { return log_; }
    // The first logged event of a kind and detail.
    std::optional<Clock::time_point> first(SeenEvent::Kind kind, unsigned long detail) const;
    void clear() { log_.clear(); }

    // Asks the window manager to make `target` the active window and waits until it names it active; gives the
    // moment it did.
    std::optional<Clock::time_point> activate(Window target);
    // Moves the pointer to the middle of `target`, so buttons go there.
    void point_at(Window target);

private:
    void read_pending();
    void read_program_starts();
    std::optional<Window> active_window();

    Display* display_ = nullptr;
    Window window_ = 0;
    bool mapped_ = false;
    bool ready_ = false;
    int xi_opcode_ = 0;
    int program_fd_ = -1;
    Atom net_active_window_ = 0;
    std::vector<SeenEvent> log_;
};

} // namespace quillet::bench
