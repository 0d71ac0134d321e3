#pragma once
// The thread a foreground source listens to its desktop on. It sleeps in poll() on the desktop's connection and on a
// descriptor of its own that stop() makes readable, so it wakes only when the desktop says something or at stop.

#include <functional>
#include <thread>

namespace quillet::platform::wayland {

class WatchThread {
public:
    WatchThread() = default;
    WatchThread(const WatchThread&) = delete;
    WatchThread& operator=(const WatchThread&) = delete;
    ~WatchThread();

    // Runs `body` on a thread of its own. `body` gets the stop descriptor to poll beside its connection and must
    // return soon after that becomes readable. False, with an error line, when no thread or descriptor is to be had.
    bool start(std::function<void(int stop_fd)> body);
    // Wakes the body and waits for it to return; nothing when it never started.
    void stop();

private:
    int stop_fd_ = -1;
    std::thread thread_;
};

} // namespace quillet::platform::wayland
