#include "platform/wayland/wlroots/compositor_ipc.h"

#include "common/library_log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace quillet::platform::wayland {
namespace {

constexpr char kSwayMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr std::size_t kSwayHeader = sizeof kSwayMagic + 8;
constexpr uint32_t kSwayGetTree = 4;
// A tree larger than this is not Sway's answer.
constexpr uint32_t kLargestAnswer = 64u << 20;

// A connected stream socket to `path` with a half-second bound on each send and receive; -1, with a line, when none.
int connect_unix(const std::string& path, const char* who) {
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) {
        log_line(LogLevel::warning, "%s: the socket path %s is too long", who, path.c_str());
        return -1;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        log_line(LogLevel::warning, "%s: no socket: %s", who, std::strerror(errno));
        return -1;
    }
    const timeval bound{0, 500000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        log_line(LogLevel::warning, "%s: cannot connect to %s: %s", who, path.c_str(), std::strerror(errno));
        close(fd);
        return -1;
    }
    return fd;
}

bool send_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

bool receive_all(int fd, char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t got = recv(fd, data, size, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool exists(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}

} // namespace

std::string SwayIpc::socket_path() {
    const char* path = std::getenv("SWAYSOCK");
    return path != nullptr ? path : "";
}

SwayIpc::SwayIpc(std::string path) : path_(std::move(path)) {}

SwayIpc::~SwayIpc() { disconnect(); }

bool SwayIpc::connect_socket() {
    if (fd_ < 0) {
        fd_ = connect_unix(path_, "Sway IPC");
    }
    return fd_ >= 0;
}

void SwayIpc::disconnect() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

std::optional<std::string> SwayIpc::exchange(uint32_t type, const std::string& payload) {
    if (!connect_socket()) {
        return std::nullopt;
    }
    std::string message(kSwayMagic, sizeof kSwayMagic);
    const uint32_t header[2] = {static_cast<uint32_t>(payload.size()), type};
    message.append(reinterpret_cast<const char*>(header), sizeof header);
    message += payload;
    char answer_header[kSwayHeader];
    uint32_t answer_fields[2] = {0, 0};
    bool ok = send_all(fd_, message.data(), message.size()) && receive_all(fd_, answer_header, sizeof answer_header);
    if (ok) {
        std::memcpy(answer_fields, answer_header + sizeof kSwayMagic, sizeof answer_fields);
        ok = std::memcmp(answer_header, kSwayMagic, sizeof kSwayMagic) == 0 && answer_fields[1] == type &&
             answer_fields[0] <= kLargestAnswer;
    }
    std::string answer(ok ? answer_fields[0] : 0, '\0');
    if (ok && receive_all(fd_, answer.data(), answer.size())) {
        return answer;
    }
    log_line(LogLevel::warning, "Sway IPC: no answer from %s to a message of type %u", path_.c_str(), type);
    disconnect();
    return std::nullopt;
}

std::optional<FocusedWindow> SwayIpc::focused_window() {
    const std::optional<std::string> tree = exchange(kSwayGetTree, "");
    return tree ? focused_in_sway_tree(*tree) : std::nullopt;
}

std::string hyprland_socket_path() {
    const char* signature = std::getenv("HYPRLAND_INSTANCE_SIGNATURE");
    if (signature == nullptr || *signature == '\0') {
        return {};
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0') {
        const std::string path = std::string(runtime) + "/hypr/" + signature + "/.socket.sock";
        if (exists(path)) {
            return path;
        }
    }
    const std::string path = std::string("/tmp/hypr/") + signature + "/.socket.sock";
    return exists(path) ? path : std::string();
}

std::optional<FocusedWindow> hyprland_focused_window(const std::string& socket) {
    const int fd = connect_unix(socket, "Hyprland IPC");
    if (fd < 0) {
        return std::nullopt;
    }
    static constexpr char kRequest[] = "j/activewindow";
    std::string answer;
    bool ok = send_all(fd, kRequest, sizeof kRequest - 1);
    char chunk[4096];
    while (ok) {
        const ssize_t got = recv(fd, chunk, sizeof chunk, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        answer.append(chunk, static_cast<std::size_t>(got));
    }
    close(fd);
    if (!ok) {
        log_line(LogLevel::warning, "Hyprland IPC: no answer from %s", socket.c_str());
        return std::nullopt;
    }
    return hyprland_active_window(answer);
}

} // namespace quillet::platform::wayland
