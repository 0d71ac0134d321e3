/*
 * Lets tests drive a live X server and see what reaches a window. Shell helpers run commands, and
 * LoggerClient starts a program that prints its window and further lines, which a reader thread
 * collects under a mutex for the waiting test. PhysicalInput adds a second master pointer and
 * keyboard and sends XTest input through them, apart from the server's default pair. A test
 * usually points at the logger's window, sends input and then waits for a line, since delivery to
 * another client takes time.
 */
#include "tests/platform/x11/x_session.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace quillet::test {

// Gives the command's exit code, or -1 when it was ended by a signal or couldn't be started.
int run_command(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The exit status is dropped, so a failing command gives whatever it printed, and an empty result
// may also mean that no pipe could be opened.
std::string command_output(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return output;
    }
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        output.append(buffer.data(), got);
    }
    pclose(pipe);
    return output;
}

// 0 stands for "not known". Callers must check for it before signalling, because kill with pid 0
// reaches their own process group.
pid_t x_server_pid() {
    const char* pid = std::getenv("QUILLET_TEST_X_SERVER_PID");
    return pid ? static_cast<pid_t>(std::atol(pid)) : 0;
}

// The condition is tried before the clock is looked at, so one that already holds succeeds even
// with a timeout of zero.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

LoggerClient::LoggerClient(const std::string& program, const std::string& name) {
    int fds[2];
    if (pipe(fds) != 0) {
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl(program.c_str(), program.c_str(), name.c_str(), static_cast<char*>(nullptr));
        // _exit leaves without running the exit handlers or flushing the buffers copied from the
        // test process.
        _exit(127);
    }
    // The child must be the only holder of the write end, or the reader would never see the end of
    // the stream and the destructor's join would hang.
    close(fds[1]);
    reader_ = std::thread([this, fd = fds[0]] { read_lines(fd); });
    std::unique_lock<std::mutex> lock(mutex_);
    // The wait gives up the mutex so that the reader can add lines. "ready 1f" makes the window
    // 0x1f; after five seconds construction goes on without one.
    changed_.wait_for(lock, std::chrono::seconds(5), [&] {
        for (const std::string& line : lines_) {
            if (line.rfind("ready ", 0) == 0) {
                window_ = std::stoul(line.substr(6), nullptr, 16);
                return true;
            }
        }
        return false;
    });
}

LoggerClient::~LoggerClient() {
    if (pid_ > 0) {
        // The child has to end first: that closes the pipe, which ends the reader's loop and lets
        // the join return. waitpid also clears away the finished process.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (reader_.joinable()) {
        reader_.join();
    }
}

void LoggerClient::read_lines(int fd) {
    // A read may stop in the middle of a line, so "rea" waits here until "dy 1f\n" completes it. A
    // last piece without a newline is not kept.
    std::string pending;
    char buffer[1024];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        pending.append(buffer, static_cast<std::size_t>(got));
        std::size_t end = 0;
        while ((end = pending.find('\n')) != std::string::npos) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                lines_.push_back(pending.substr(0, end));
            }
            changed_.notify_all();
            pending.erase(0, end + 1);
        }
    }
    close(fd);
}

std::vector<std::string> LoggerClient::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // A copy is returned because the reader may go on appending once the lock is released.
    return lines_;
}

namespace {

// The caller must already hold the mutex that guards the lines; locking it again here would
// deadlock.
bool any_starts_with(const std::vector<std::string>& lines, const std::string& start) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(start, 0) == 0; });
}

} // namespace

bool LoggerClient::has_line(const std::string& start) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return any_starts_with(lines_, start);
}

// Lines that are already there count as well, so call clear() before the action whose line is
// awaited.
bool LoggerClient::wait_for_line(const std::string& start, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return any_starts_with(lines_, start); });
}

void LoggerClient::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

void LoggerClient::activate() const {
    // A window manager that is busy may drop the request; it is made again until the window is active.
    const std::string id = std::to_string(window_);
    for (int attempt = 0; attempt < 20; ++attempt) {
        run_command("xdotool windowactivate --sync " + id + " >/dev/null 2>&1");
        const std::string active = command_output("xdotool getactivewindow 2>/dev/null");
        // xdotool prints the window in decimal, unlike the logger's hexadecimal ready line. After
        // twenty attempts the method returns without reporting failure.
        if (!active.empty() && std::stoul(active) == window_) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

namespace {

constexpr char kMasterName[] = "quillet test";

// 0 means not found; XInput2 reserves that number for "all devices", so no real device has it.
int device_named(Display* display, const std::string& name) {
    int count = 0;
    int id = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    for (int i = 0; i < count; ++i) {
        if (name == devices[i].name) {
            id = devices[i].deviceid;
        }
    }
    XIFreeDeviceInfo(devices);
    return id;
}

} // namespace

PhysicalInput::PhysicalInput() : display_(XOpenDisplay(nullptr)) {
    if (!display_) {
        return;
    }
    // One request creates a pair, which the server names by adding " pointer" and " keyboard" to
    // this name.
    XIAddMasterInfo add{XIAddMaster, const_cast<char*>(kMasterName), True, True};
    XIChangeHierarchy(display_, reinterpret_cast<XIAnyHierarchyChangeInfo*>(&add), 1);
    XSync(display_, False);
    pointer_ = device_named(display_, std::string(kMasterName) + " pointer");
    keyboard_ = device_named(display_, std::string(kMasterName) + " keyboard");
    // XTest requests of this connection go through the new master's own XTest devices.
    XISetClientPointer(display_, None, pointer_);
    XSync(display_, False);
}

PhysicalInput::~PhysicalInput() {
    if (!display_) {
        return;
    }
    if (pointer_ != 0) {
        // Devices still attached to the removed master are left floating, so the two return ids
        // are not used.
        XIRemoveMasterInfo remove{XIRemoveMaster, pointer_, XIFloating, 0, 0};
        XIChangeHierarchy(display_, reinterpret_cast<XIAnyHierarchyChangeInfo*>(&remove), 1);
    }
    XCloseDisplay(display_);
}

void PhysicalInput::point_at(unsigned long window, int x, int y) {
    XIWarpPointer(display_, pointer_, None, window, 0, 0, 0, 0, x, y);
    // Each master keyboard has its own focus, so moving the pointer alone wouldn't send this
    // keyboard's keys to the window.
    XISetFocus(display_, keyboard_, window, CurrentTime);
    XSync(display_, False);
}

void PhysicalInput::button(unsigned button, bool press) {
    XTestFakeButtonEvent(display_, button, press, CurrentTime);
    // XSync waits until the server has handled the request, not until other clients have read the
    // resulting events.
    XSync(display_, False);
}

void PhysicalInput::click(unsigned button) {
    this->button(button, true);
    this->button(button, false);
}

void PhysicalInput::key(unsigned keycode, bool press) {
    XTestFakeKeyEvent(display_, keycode, press, CurrentTime);
    XSync(display_, False);
}

void PhysicalInput::move_by(int dx, int dy) {
    XTestFakeRelativeMotionEvent(display_, dx, dy, CurrentTime);
    XSync(display_, False);
}

std::pair<double, double> PhysicalInput::pointer_position() const {
    Window root = None;
    Window child = None;
    double x = 0;
    double y = 0;
    double window_x = 0;
    double window_y = 0;
    XIButtonState buttons{};
    XIModifierState modifiers{};
    XIGroupState group{};
    XIQueryPointer(display_, pointer_, DefaultRootWindow(display_), &root, &child, &x, &y, &window_x, &window_y,
                   &buttons, &modifiers, &group);
    // XIQueryPointer allocates the button mask, and the caller has to free it.
    free(buttons.mask);
    return {x, y};
}

} // namespace quillet::test
