#include "platform/wayland/wl_copy.h"

#include "common/library_log.h"
#include "common/utf_text.h"
#include "platform/posix/spawn_settings.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace quillet::platform::wayland {
namespace {

// wl-copy ends as soon as it holds the selection; one that does not is given up on.
constexpr auto kAnswerLimit = std::chrono::seconds(3);

// The text goes through a socket rather than a pipe, so a wl-copy that dies early cannot end us with SIGPIPE.
bool send_all(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t done = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(done);
    }
    return true;
}

// The exit status of `pid`, or -1 when it had to be stopped.
int wait_for(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + kAnswerLimit;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (done < 0 && errno != EINTR) {
            return -1;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

bool copy_with_wl_copy(const std::u16string& text) {
    int channel[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0) {
        return false;
    }
    posix::SpawnFiles files;
    files.duplicate(channel[1], STDIN_FILENO);
    files.null_device(STDOUT_FILENO);
    files.null_device(STDERR_FILENO);
    // Its own session: the copy it leaves behind to serve the selection is no part of ours.
    const posix::SpawnAttributes attributes(posix::ProcessGroup::new_session);
    char program[] = "wl-copy";
    char type_option[] = "--type";
    char type[] = "text/plain;charset=utf-8";
    char* argv[] = {program, type_option, type, nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program, files.get(), attributes.get(), argv, environ);
    close(channel[1]);
    if (spawned != 0) {
        close(channel[0]);
        log_line(LogLevel::warning, "cannot start wl-copy (%s); nothing is pasted", std::strerror(spawned));
        return false;
    }
    const bool sent = send_all(channel[0], utf8_from_utf16(text));
    close(channel[0]);
    const int status = wait_for(pid);
    if (!sent || status != 0) {
        log_line(LogLevel::warning, "wl-copy did not take the text (status %d); nothing is pasted", status);
        return false;
    }
    return true;
}

} // namespace quillet::platform::wayland
