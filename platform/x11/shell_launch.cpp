#include "platform/x11/shell_launch.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillet::platform::x11 {
namespace {

bool is_executable_file(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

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
    const bool search_path = argv.front().find('/') == std::string::npos;

    // The middle process tells whether the program started through a close-on-exec pipe: the program's exec
    // closes it empty, a failed exec writes its errno.
    int status_pipe[2];
    if (pipe2(status_pipe, O_CLOEXEC) != 0) {
        return false;
    }
    const pid_t middle = fork();
    if (middle < 0) {
        close(status_pipe[0]);
        close(status_pipe[1]);
        return false;
    }
    if (middle == 0) {
        close(status_pipe[0]);
        setsid();
        const pid_t program = fork();
        if (program == 0) {
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            if (search_path) {
                execvp(args[0], args.data());
            } else {
                execv(args[0], args.data());
            }
            const int error = errno;
            const ssize_t written = write(status_pipe[1], &error, sizeof error);
            _exit(written < 0 ? 126 : 127);
        }
        _exit(program < 0 ? 1 : 0);
    }
    close(status_pipe[1]);
    int middle_status = 0;
    while (waitpid(middle, &middle_status, 0) < 0 && errno == EINTR) {
    }
    int exec_error = 0;
    ssize_t got = 0;
    do {
        got = read(status_pipe[0], &exec_error, sizeof exec_error);
    } while (got < 0 && errno == EINTR);
    close(status_pipe[0]);
    return WIFEXITED(middle_status) && WEXITSTATUS(middle_status) == 0 && got == 0;
}

} // namespace quillet::platform::x11
