/*
 * Plumbing under the script processes: sole ownership of a descriptor, writes repeated until every
 * byte is out, the PATH lookup and the folding of a wait status into one number. The functions
 * share no state.
 */
#include "platform/posix/script_io.h"

#include "platform/posix/spawn_settings.h"

#include <cerrno>
#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

namespace quillet::platform::posix {

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    if (this != &other) {
        reset();
        fd_ = other.fd_;
        // The source gives up the number; otherwise both destructors would close it, and the
        // second close could hit a descriptor opened since.
        other.fd_ = -1;
    }
    return *this;
}

void Descriptor::reset() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string on_search_path(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        return is_executable_file(name) ? name : std::string();
    }
    const char* variable = std::getenv("PATH");
    std::string_view folders = variable != nullptr ? variable : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const std::size_t colon = folders.find(':');
        // With no colon left, the count is npos and takes the whole rest, so the last folder is
        // tried before the loop gives up.
        const std::string_view folder = folders.substr(0, colon);
        if (!folder.empty()) {
            std::string candidate = std::string(folder) + "/" + name;
            if (is_executable_file(candidate)) {
                return candidate;
            }
        }
        if (colon == std::string_view::npos) {
            return {};
        }
        folders.remove_prefix(colon + 1);
    }
}

int exit_status_of(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    // Ended by SIGKILL (9) gives 137.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 255;
}

} // namespace quillet::platform::posix
