#include "platform/x11/shell_launch.h"

#include "platform/x11/child_reaper.h"
#include "shared/library_log.h"

#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace quillet::platform::x11 {
namespace {

bool is_executable_file(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// A started program gets a session of its own (it outlives this process and its terminal) and the signal state a
// fresh program expects: nothing blocked, nothing ignored. The host's threads may block signals, and an
// interpreter embedded in it ignores SIGPIPE, which a program would otherwise inherit across exec.
class SpawnAttributes {
public:
    SpawnAttributes() {
        posix_spawnattr_init(&attributes_);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes_, &signals);
        sigfillset(&signals);
        posix_spawnattr_setsigdefault(&attributes_, &signals);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

} // namespace

std::vector<std::string> open_command(const std::string& verb, const std::string& path) {
    if (path.empty() || (verb != "open" && verb != "explore")) {
        return {};
    }
    if (verb == "open" && is_executable_file(path)) {
        return {path};
    }
    return {"xdg-open", path};
}

bool spawn_detached(const std::vector<std::string>& argv) {
    if (argv.empty()) {
        return false;
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    // glibc's posix_spawn starts the child in this process's memory, copying none of it, and reports a failed exec
    // as its result. A name without a folder is looked up in PATH; nothing is ever handed to a shell.
    const SpawnAttributes attributes;
    pid_t child = 0;
    const bool search_path = argv.front().find('/') == std::string::npos;
    const int error = search_path ? posix_spawnp(&child, args[0], nullptr, attributes.get(), args.data(), environ)
                                  : posix_spawn(&child, args[0], nullptr, attributes.get(), args.data(), environ);
    if (error != 0) {
        log_line(LogLevel::warning, "cannot start %s: %s", argv.front().c_str(), std::strerror(error));
        return false;
    }
    reap_when_ended(child);
    return true;
}

} // namespace quillet::platform::x11
