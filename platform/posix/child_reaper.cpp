#include "platform/posix/child_reaper.h"

#include "common/library_log.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quillet::platform::posix {
namespace {

constexpr std::chrono::milliseconds kRetryAfterFailedPoll{100};

// One per process, up from the first program started until the library is unloaded or the process ends. Each
// child is watched through a process descriptor, which becomes readable when it ends; an event descriptor wakes
// the thread for a new child or for the end.
class ChildReaper {
public:
    ~ChildReaper() {
        if (!thread_.joinable()) {
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        wake();
        thread_.join();
        close(wake_fd_);
        for (const Child& child : children_) {
            close(child.pidfd);
        }
    }

    void adopt(pid_t pid) {
        // Called directly: Debian 12's C library declares its pidfd_open wrapper without C linkage.
        const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
        // Gone already: a process that ignores SIGCHLD has its children reaped by the system.
        if (pidfd < 0 && errno == ESRCH) {
            return;
        }
        if (pidfd < 0) {
            log_line(LogLevel::warning,
                     "cannot watch started program %d (%s); it stays a zombie until this process ends",
                     static_cast<int>(pid), std::strerror(errno));
            return;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        if (!start_locked()) {
            close(pidfd);
            return;
        }
        children_.push_back({pid, pidfd});
        wake();
    }

private:
    struct Child {
        pid_t pid;
        int pidfd;
    };

    bool start_locked() {
        if (thread_.joinable()) {
            return true;
        }
        wake_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wake_fd_ < 0) {
            log_line(LogLevel::warning, "cannot wait for started programs: %s", std::strerror(errno));
            return false;
        }
        try {
            thread_ = std::thread([this] { run(); });
        } catch (const std::system_error& error) {
            log_line(LogLevel::warning, "cannot wait for started programs: %s", error.what());
            close(wake_fd_);
            wake_fd_ = -1;
            return false;
        }
        return true;
    }

    void wake() {
        const uint64_t one = 1;
        if (write(wake_fd_, &one, sizeof one) < 0) {
            // A full counter wakes the thread already.
            return;
        }
    }

    void run() {
        std::vector<pollfd> watched;
        bool poll_failing = false;
        for (;;) {
            watched.assign(1, pollfd{wake_fd_, POLLIN, 0});
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (quit_) {
                    return;
                }
                for (const Child& child : children_) {
                    watched.push_back({child.pidfd, POLLIN, 0});
                }
            }
            if (poll(watched.data(), watched.size(), -1) < 0) {
                if (errno != EINTR) {
                    // Out of memory for the poll, for instance: said once, and looked at again a little later
                    // instead of at once, which would spin.
                    if (!poll_failing) {
                        log_line(LogLevel::warning, "cannot wait for started programs for now: %s",
                                 std::strerror(errno));
                    }
                    poll_failing = true;
                    std::this_thread::sleep_for(kRetryAfterFailedPoll);
                }
                continue;
            }
            poll_failing = false;
            uint64_t count = 0;
            if ((watched[0].revents & POLLIN) && read(wake_fd_, &count, sizeof count) < 0) {
                continue;
            }
            std::lock_guard<std::mutex> lock(mutex_);
            for (std::size_t i = 1; i < watched.size(); ++i) {
                if (watched[i].revents != 0) {
                    reap_locked(watched[i].fd);
                }
            }
        }
    }

    void reap_locked(int pidfd) {
        for (auto child = children_.begin(); child != children_.end(); ++child) {
            if (child->pidfd == pidfd) {
                while (waitpid(child->pid, nullptr, 0) < 0 && errno == EINTR) {
                }
                close(child->pidfd);
                children_.erase(child);
                return;
            }
        }
    }

    std::mutex mutex_;
    std::vector<Child> children_;
    std::thread thread_;
    int wake_fd_ = -1;
    bool quit_ = false;
};

} // namespace

void reap_when_ended(pid_t child) {
    static ChildReaper reaper;
    reaper.adopt(child);
}

} // namespace quillet::platform::posix
