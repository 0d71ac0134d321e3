#include "platform/wayland/process_executable.h"

#include "common/library_log.h"
#include "common/utf_text.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>
#include <unistd.h>

namespace quillet::platform::wayland {
namespace {

// What the kernel adds to the link of an executable whose file was removed or replaced.
constexpr std::string_view kDeletedSuffix = " (deleted)";

} // namespace

std::u16string executable_of_process(pid_t pid) {
    if (pid <= 0) {
        return {};
    }
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    char target[PATH_MAX];
    const ssize_t length = readlink(link.c_str(), target, sizeof target);
    if (length < 0) {
        log_line(LogLevel::debug, "cannot read %s: %s", link.c_str(), std::strerror(errno));
        return {};
    }
    std::string_view path(target, static_cast<std::size_t>(length));
    if (path.size() > kDeletedSuffix.size() && path.substr(path.size() - kDeletedSuffix.size()) == kDeletedSuffix) {
        path.remove_suffix(kDeletedSuffix.size());
    }
    return utf16_from_utf8(path);
}

} // namespace quillet::platform::wayland
