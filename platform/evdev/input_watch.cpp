#include "platform/evdev/input_watch.h"

#include "common/library_log.h"
#include "platform/steady_clock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace quillet::platform::evdev {
namespace {

// A descriptor a signal makes readable while its thread polls it, one a thread, made at its first wait: the way
// out of a wait makes no call, and a signal that comes while the thread spins makes none either.
class SignalDescriptor final : public SignalListener {
public:
    SignalDescriptor() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~SignalDescriptor() override {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    SignalDescriptor(const SignalDescriptor&) = delete;
    SignalDescriptor& operator=(const SignalDescriptor&) = delete;

    int fd() const { return fd_; }
    // Set before the signal's flag is looked at under its lock, cleared once the poll is over.
    void set_polling(bool polling) { polling_.store(polling); }
    void signalled() override {
        if (!polling_.load()) {
            return;
        }
        const uint64_t one = 1;
        // A full counter (EAGAIN) is readable all the same, and the descriptor is ours alone: no failure here
        // can leave the poll unwoken.
        [[maybe_unused]] const ssize_t written = write(fd_, &one, sizeof one);
    }
    void drain() {
        uint64_t count = 0;
        // Nothing to read (EAGAIN) is the counter already drained.
        [[maybe_unused]] const ssize_t taken = read(fd_, &count, sizeof count);
    }

private:
    const int fd_;
    std::atomic<bool> polling_{false};
};

// Listens to `wake` for as long as it lives.
class Listening {
public:
    Listening(WakeSignal& wake, SignalListener& listener) : wake_(wake) {
        std::lock_guard<std::mutex> lock(wake_.mutex());
        wake_.set_listener_locked(&listener);
    }
    ~Listening() {
        std::lock_guard<std::mutex> lock(wake_.mutex());
        wake_.set_listener_locked(nullptr);
    }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

private:
    WakeSignal& wake_;
};

bool signalled(WakeSignal& wake) {
    std::lock_guard<std::mutex> lock(wake.mutex());
    return wake.signalled_locked();
}

} // namespace

InputWatch::InputWatch() : epoll_(epoll_create1(EPOLL_CLOEXEC)) {
    if (epoll_ < 0) {
        log_line(LogLevel::warning,
                 "cannot watch the input devices for the worker (%s); it wakes after the input thread",
                 std::strerror(errno));
    }
}

InputWatch::~InputWatch() {
    if (epoll_ >= 0) {
        close(epoll_);
    }
}

void InputWatch::watch(int fd, bool watched) {
    if (epoll_ < 0) {
        return;
    }
    epoll_event event{};
    event.events = EPOLLIN;
    if (epoll_ctl(epoll_, watched ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, fd, &event) != 0 && errno != EEXIST &&
        errno != ENOENT) {
        log_line(LogLevel::warning, "cannot %s an input device for the worker: %s", watched ? "watch" : "stop watching",
                 std::strerror(errno));
    }
}

bool InputWatch::wait_until(uint64_t deadline_ms, WakeSignal& wake) {
    thread_local SignalDescriptor descriptor;
    if (descriptor.fd() < 0 || epoll_ < 0) {
        return wait_on_steady_clock(deadline_ms, wake);
    }
    const Listening listening(wake, descriptor);
    // Given up while the input thread does not answer within the limit (its input, unread, would keep the devices
    // ready), and taken up again once it has gone on.
    bool watching = true;
    uint64_t passes_when_given_up = 0;
    for (;;) {
        if (!watching && passes_.load(std::memory_order_acquire) != passes_when_given_up) {
            watching = true;
        }
        descriptor.set_polling(true);
        if (signalled(wake)) {
            descriptor.set_polling(false);
            return true;
        }
        int timeout_ms = -1;
        if (deadline_ms != kNoDeadline) {
            const uint64_t now = steady_now_ms();
            if (now >= deadline_ms) {
                descriptor.set_polling(false);
                return false;
            }
            timeout_ms = static_cast<int>(std::min<uint64_t>(deadline_ms - now, 60000));
        }
        if (!watching && (timeout_ms < 0 || timeout_ms > kRecheckMs)) {
            timeout_ms = kRecheckMs;
        }
        const uint64_t passes = passes_.load(std::memory_order_acquire);
        pollfd ready[2] = {{descriptor.fd(), POLLIN, 0}, {epoll_, POLLIN, 0}};
        const int polled = poll(ready, watching ? 2 : 1, timeout_ms);
        descriptor.set_polling(false);
        if (polled < 0 && errno != EINTR) {
            log_line(LogLevel::warning,
                     "the worker cannot wait on the input devices (%s); it wakes after the input thread",
                     std::strerror(errno));
            return wait_on_steady_clock(deadline_ms, wake);
        }
        if (polled > 0 && (ready[0].revents & POLLIN) != 0) {
            descriptor.drain();
        }
        if (!watching || (ready[1].revents & POLLIN) == 0) {
            continue;
        }
        const auto until = std::chrono::steady_clock::now() + kAnswerLimit;
        while (!wake.raised() && passes_.load(std::memory_order_acquire) == passes) {
            if (std::chrono::steady_clock::now() >= until) {
                watching = false;
                passes_when_given_up = passes;
                break;
            }
            std::this_thread::yield();
        }
    }
}

uint64_t InputWatchClock::now_ms() { return steady_now_ms(); }

} // namespace quillet::platform::evdev
