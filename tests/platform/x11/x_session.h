#pragma once
// Test helpers for a private X server (the test runs under with_xvfb.sh): a logging client that shows what an
// application receives, and xdotool as another program's input.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <utility>
#include <vector>

// Xlib's connection, named without Xlib's macros.
struct _XDisplay;

namespace quillet::test {

// Runs a command line through the shell and gives its exit status.
int run_command(const std::string& command);
// Runs a command line and gives what it wrote to standard output.
std::string command_output(const std::string& command);

// The process of the private X server, as with_xvfb.sh names it; 0 when it does not.
pid_t x_server_pid();

// Polls `done` until it holds or the timeout passes; tells whether it held.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(3));

// The input_logger client as a child process; its lines are collected as they come.
class LoggerClient {
public:
    // Starts `program` with `name` and waits until its window has the focus.
    LoggerClient(const std::string& program, const std::string& name);
    ~LoggerClient();
    LoggerClient(const LoggerClient&) = delete;
    LoggerClient& operator=(const LoggerClient&) = delete;

    bool ready() const { return window_ != 0; }
    unsigned long window() const { return window_; }
    std::vector<std::string> lines() const;
    // Whether a line starting with `start` came.
    bool has_line(const std::string& start) const;
    // Waits for a line starting with `start`; true when it came in time.
    bool wait_for_line(const std::string& start, std::chrono::milliseconds timeout = std::chrono::seconds(3)) const;
    void clear();
    // Gives the client the focus through the window manager and waits until the window manager names it active.
    void activate() const;

private:
    void read_lines(int fd);

    pid_t pid_ = -1;
    unsigned long window_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> lines_;
    std::thread reader_;
};

// Input from devices of their own, as from a physical mouse and keyboard: a second master device whose XTest
// devices the backend takes for physical ones (our own injection goes through the core master's). Its pointer and
// keyboard focus are separate from the core ones and are put where a test needs them. Removed again at the end.
class PhysicalInput {
public:
    PhysicalInput();
    ~PhysicalInput();
    PhysicalInput(const PhysicalInput&) = delete;
    PhysicalInput& operator=(const PhysicalInput&) = delete;

    bool ready() const { return display_ != nullptr && pointer_ != 0; }
    // Its connection: XTest input sent over it comes from this device.
    _XDisplay* display() const { return display_; }
    // Puts its pointer at (x, y) of a window and its keyboard focus on that window.
    void point_at(unsigned long window, int x, int y);
    void button(unsigned button, bool press);
    void click(unsigned button);
    void key(unsigned keycode, bool press);
    void move_by(int dx, int dy);
    // Where its pointer is on the screen.
    std::pair<double, double> pointer_position() const;

private:
    _XDisplay* display_ = nullptr;
    int pointer_ = 0;
    int keyboard_ = 0;
};

} // namespace quillet::test
