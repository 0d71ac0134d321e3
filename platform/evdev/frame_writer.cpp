#include "platform/evdev/frame_writer.h"

#include "common/library_log.h"

#include <cerrno>
#include <cstring>
#include <linux/input.h>
#include <poll.h>
#include <unistd.h>

namespace quillet::platform::evdev {
namespace {

// How long a full descriptor may hold up a frame: on the input thread's path, but a lost release is a stuck key.
constexpr int kFullWaitMs = 50;

bool writable_soon(int fd) {
    pollfd ready{fd, POLLOUT, 0};
    // A timeout, a failed poll and an error without POLLOUT all count as not writable.
    return poll(&ready, 1, kFullWaitMs) > 0 && (ready.revents & POLLOUT) != 0;
}

} // namespace

bool FrameWriter::write(const std::vector<InputEvent>& events) {
    std::lock_guard<std::mutex> lock(mutex_);
    return write_locked(events);
}

bool FrameWriter::write_locked(const std::vector<InputEvent>& events) {
    out_.resize(events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        out_[i] = input_event{};
        out_[i].type = events[i].type;
        out_[i].code = events[i].code;
        out_[i].value = events[i].value;
    }
    const auto* bytes = reinterpret_cast<const char*>(out_.data());
    const std::size_t total = out_.size() * sizeof(input_event);
    std::size_t written = 0;
    bool waited = refused_;
    int error = 0;
    while (written < total) {
        const ssize_t done = ::write(fd_, bytes + written, total - written);
        if (done > 0) {
            written += static_cast<std::size_t>(done);
            continue;
        }
        error = done < 0 ? errno : EIO;
        if (error == EINTR) {
            continue;
        }
        if (error == EAGAIN && !waited) {
            waited = true;
            if (writable_soon(fd_)) {
                continue;
            }
        }
        break;
    }
    const std::size_t taken = written / sizeof(input_event);
    for (std::size_t i = 0; i < taken; ++i) {
        if (events[i].type == EV_KEY && events[i].code < held_.size() && events[i].value != 2) {
            held_[events[i].code] = events[i].value != 0;
        }
    }
    if (written == total) {
        refused_ = false;
        return true;
    }
    if (!refused_) {
        log_line(LogLevel::warning, "the virtual input device refuses input (%s); what should pass through it is lost",
                 std::strerror(error));
        refused_ = true;
    }
    return false;
}

KeySet FrameWriter::held() {
    std::lock_guard<std::mutex> lock(mutex_);
    return held_;
}

void FrameWriter::release_all() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (held_.none()) {
        return;
    }
    std::vector<InputEvent> releases;
    for (unsigned code = 0; code < held_.size(); ++code) {
        if (held_[code]) {
            releases.push_back({EV_KEY, static_cast<uint16_t>(code), 0});
        }
    }
    releases.push_back({EV_SYN, SYN_REPORT, 0});
    // Calls write_locked directly, because write would lock the same non-recursive mutex again.
    // Accepted releases clear their bits in held_ there.
    write_locked(releases);
}

} // namespace quillet::platform::evdev
