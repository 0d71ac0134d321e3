#pragma once
// A connection of this backend's own to the X server, and the thread that some of them get: opened with protocol
// errors tolerated and closed on exec, a wake-up counter beside it, and an orderly end.

#include <X11/Xlib.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace quillet::platform::x11 {

class XConnection {
public:
    // Connects to `display_name` (the default display when null); `get()` is null when that fails.
    explicit XConnection(const char* display_name);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    Display* get() const { return display_; }
    explicit operator bool() const { return display_ != nullptr; }
    // The server has gone (or dropped this connection); every call on it returns at once from then on.
    bool lost() const { return lost_.load(); }
    // Closes the connection now (the server then ends every grab it holds).
    void close();

private:
    Display* display_ = nullptr;
    std::atomic<bool> lost_{false};
};

// A connection for requests and their replies only, shared by whoever asks, one at a time: the keyboard's and the
// foreground's questions need no connection each.
class QueryConnection {
public:
    explicit QueryConnection(const char* display_name) : connection_(display_name) {}
    explicit operator bool() const { return static_cast<bool>(connection_); }
    // Runs `ask` with the connection under its lock and gives what it returns; only while the connection is open.
    template <typename Ask>
    auto ask(Ask&& ask) {
        std::lock_guard<std::mutex> lock(mutex_);
        return ask(connection_.get());
    }

private:
    std::mutex mutex_;
    XConnection connection_;
};

// A thread that sleeps until its connection has something to read or it is woken. Declared after everything its
// body uses, so it is ended and joined before those go.
class ConnectionThread {
public:
    ConnectionThread() = default;
    ~ConnectionThread();
    ConnectionThread(const ConnectionThread&) = delete;
    ConnectionThread& operator=(const ConnectionThread&) = delete;

    // Makes the wake-up counter and starts `body` on the thread; false, and no thread, when the counter cannot be
    // made (a thread that cannot be woken could never be told to end) or the system refuses another thread.
    bool start(Display* display, std::function<void()> body);
    bool started() const { return thread_.joinable(); }
    // Ends and joins the thread.
    void stop();
    bool on_thread() const { return std::this_thread::get_id() == thread_.get_id(); }
    void wake();
    // Sleeps until the connection has data, a wake() or `timeout_ms` (-1: no timeout), and clears the wake-up
    // counter.
    void wait(int timeout_ms);
    bool quitting() const { return quit_.load(); }

private:
    int connection_fd_ = -1;
    int wake_fd_ = -1;
    std::atomic<bool> quit_{false};
    std::thread thread_;
};

} // namespace quillet::platform::x11
