#include "platform/x11/x_connection.h"

#include "common/library_log.h"
#include "platform/x11/x_errors.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

namespace quillet::platform::x11 {

XConnection::XConnection(const char* display_name) : display_(XOpenDisplay(display_name)) {
    if (display_) {
        tolerate_errors_on(display_, lost_);
        fcntl(ConnectionNumber(display_), F_SETFD, FD_CLOEXEC);
    }
}

XConnection::~XConnection() { close(); }

void XConnection::close() {
    if (display_) {
        // A server that went away while this connection was idle is found out here, while its errors are still
        // ours: Xlib's own handler would end the process over it.
        if (!lost_) {
            XSync(display_, False);
        }
        forget_connection(display_);
        XCloseDisplay(display_);
        display_ = nullptr;
    }
}

ConnectionThread::~ConnectionThread() {
    stop();
    if (wake_fd_ >= 0) {
        ::close(wake_fd_);
    }
}

bool ConnectionThread::start(Display* display, std::function<void()> body) {
    wake_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_fd_ < 0) {
        log_line(LogLevel::warning, "cannot make a wake-up counter for an X thread: %s", std::strerror(errno));
        return false;
    }
    connection_fd_ = ConnectionNumber(display);
    try {
        thread_ = std::thread(std::move(body));
    } catch (const std::system_error& error) {
        log_line(LogLevel::warning, "cannot start an X thread: %s", error.what());
        ::close(wake_fd_);
        // The destructor closes any descriptor that is not negative, so a stale number here would
        // be closed a second time.
        wake_fd_ = -1;
        return false;
    }
    return true;
}

void ConnectionThread::stop() {
    if (thread_.joinable()) {
        quit_ = true;
        wake();
        thread_.join();
    }
}

void ConnectionThread::wake() {
    const uint64_t one = 1;
    if (write(wake_fd_, &one, sizeof one) < 0) {
        // A full counter already wakes the thread.
        return;
    }
}

// poll() sees only bytes still in the socket. Events that Xlib has already queued do not end the
// sleep, so the body must empty that queue before it waits.
void ConnectionThread::wait(int timeout_ms) {
    pollfd fds[2] = {{connection_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    if (poll(fds, 2, timeout_ms) > 0 && (fds[1].revents & POLLIN)) {
        // One read resets the whole counter: three wake() calls before a wait() end a single
        // sleep.
        uint64_t count = 0;
        if (read(wake_fd_, &count, sizeof count) < 0) {
            // Nothing to clear: another read already emptied the counter.
            return;
        }
    }
}

} // namespace quillet::platform::x11
