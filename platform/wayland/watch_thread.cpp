#include "platform/wayland/watch_thread.h"

#include "common/library_log.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <pthread.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

namespace quillet::platform::wayland {
namespace {

constexpr const char* kThreadName = "quillet-focus";

} // namespace

WatchThread::~WatchThread() { stop(); }

bool WatchThread::start(std::function<void(int stop_fd)> body) {
    stop_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stop_fd_ < 0) {
        log_line(LogLevel::error, "no eventfd for the foreground watch: %s", std::strerror(errno));
        return false;
    }
    try {
        thread_ = std::thread([body = std::move(body), fd = stop_fd_] { body(fd); });
        // Named, so that a look at the process (top -H, the idle benchmark) tells it from the others.
        pthread_setname_np(thread_.native_handle(), kThreadName);
    } catch (const std::system_error& e) {
        log_line(LogLevel::error, "no thread for the foreground watch: %s", e.what());
        close(stop_fd_);
        stop_fd_ = -1;
        return false;
    }
    return true;
}

void WatchThread::stop() {
    if (!thread_.joinable()) {
        return;
    }
    const uint64_t one = 1;
    if (write(stop_fd_, &one, sizeof one) != static_cast<ssize_t>(sizeof one)) {
        log_line(LogLevel::error, "cannot wake the foreground watch to stop: %s", std::strerror(errno));
    }
    thread_.join();
    close(stop_fd_);
    stop_fd_ = -1;
}

} // namespace quillet::platform::wayland
