// Processes started with the script on their standard input (the version check of a candidate interpreter): with
// posix_spawn (no shell) as the leader of a process group of their own, the script in an unlinked temporary file as
// standard input, the output through a pipe that the waiting thread drains while it waits for the exit. The group
// is killed with SIGKILL before the leader is reaped, so the group's id cannot have been handed to an unrelated
// process meanwhile. Scripts themselves run in the warm interpreter of posix_script_server.cpp.

#include "platform/posix/posix_script_server.h"
#include "platform/posix/script_io.h"
#include "platform/posix/spawn_settings.h"
#include "platform/script/output_cap.h"
#include "platform/script/script_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quillet::platform {
namespace {

using namespace std::chrono_literals;
using posix::Descriptor;
using posix::exit_status_of;
using posix::write_all;

// Without a pidfd the wait looks at the process this often.
constexpr std::chrono::milliseconds kExitPollStep = 10ms;
// At the end, what the killed group left in the pipe is passed on up to this much, never waited for.
constexpr int kDrainReads = 64;

// The script as a file that only this process can reach: created with mode 0600 and unlinked at once, so nothing
// is left behind whatever happens later; read from its start.
Descriptor input_file(std::string_view text) {
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/quillet-script-XXXXXX";
    Descriptor file(mkostemp(path.data(), O_CLOEXEC));
    if (!file) {
        return {};
    }
    unlink(path.c_str());
    if (!write_all(file.get(), text) || lseek(file.get(), 0, SEEK_SET) != 0) {
        return {};
    }
    return file;
}

class PosixScriptProcess final : public ScriptProcess {
public:
    PosixScriptProcess(pid_t pid, Descriptor output, OutputUse use) : pid_(pid), output_(std::move(output)), use_(use) {
#if defined(SYS_pidfd_open)
        // Lets the wait sleep until the exit; a kernel without pidfds gets a wait that looks now and then.
        exit_notice_ = Descriptor(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)));
#endif
    }

    ~PosixScriptProcess() override {
        end();
        reap();
        if (use_ == OutputUse::passed_on) {
            cap_.report();
        }
    }

    std::optional<int> wait_for(std::chrono::milliseconds limit) override {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!has_exited()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left <= 0ms) {
                return std::nullopt;
            }
            pollfd watched[2];
            nfds_t count = 0;
            if (output_) {
                watched[count++] = pollfd{output_.get(), POLLIN, 0};
            }
            if (exit_notice_) {
                watched[count++] = pollfd{exit_notice_.get(), POLLIN, 0};
            }
            const auto step = exit_notice_ ? left : std::min(left, kExitPollStep);
            if (poll(watched, count, static_cast<int>(std::min<long long>(step.count(), 1 << 30))) > 0 && output_ &&
                watched[0].revents != 0) {
                pass_on_output();
            }
        }
        // The leader is a zombie until it is reaped, so the group's id is still ours to kill.
        end();
        for (int i = 0; i < kDrainReads && output_ && pass_on_output(); ++i) {
        }
        output_.reset();
        return reap();
    }

    void end() override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!reaped_) {
            killpg(pid_, SIGKILL);
        }
    }

    std::string kept_output() const override { return kept_; }

private:
    bool has_exited() const {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
            // Reaped by someone else (SIGCHLD ignored by the host program): nothing left to wait for.
            return errno != EINTR;
        }
        return info.si_pid == pid_;
    }

    // Reads what the pipe holds once, without waiting; false when nothing more will come from it for now.
    bool pass_on_output() {
        char buffer[16384];
        const ssize_t got = read(output_.get(), buffer, sizeof buffer);
        if (got > 0) {
            const std::string_view kept = cap_.keep(std::string_view(buffer, static_cast<std::size_t>(got)));
            if (use_ == OutputUse::kept) {
                kept_.append(kept);
            } else {
                write_all(STDERR_FILENO, kept);
            }
            return true;
        }
        if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
            output_.reset();
        }
        return false;
    }

    int reap() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!reaped_) {
            int status = 0;
            pid_t got;
            do {
                got = waitpid(pid_, &status, 0);
            } while (got < 0 && errno == EINTR);
            reaped_ = true;
            status_ = got == pid_ ? exit_status_of(status) : 255;
        }
        return status_;
    }

    const pid_t pid_;
    Descriptor output_;
    Descriptor exit_notice_;
    const OutputUse use_;
    OutputCap cap_;
    std::string kept_; // the waiting thread's
    std::mutex mutex_;
    bool reaped_ = false; // guarded by mutex_
    int status_ = 255;
};

class PosixScriptProcessRunner final : public ScriptProcessRunner {
public:
    PythonSearch python_candidates() override {
        PythonSearch search{{}, "python3.11 and python3 on PATH"};
        for (const char* name : {"python3.11", "python3"}) {
            std::string path = posix::on_search_path(name);
            if (!path.empty()) {
                search.candidates.push_back(ProcessCommand{std::move(path), {}});
            }
        }
        return search;
    }

    std::unique_ptr<ScriptProcess> start(const ProcessCommand& command, std::string_view input,
                                         OutputUse use) override {
        Descriptor stdin_file = input_file(input);
        int pipe_ends[2];
        if (!stdin_file || pipe2(pipe_ends, O_CLOEXEC) != 0) {
            return nullptr;
        }
        Descriptor output(pipe_ends[0]);
        const Descriptor output_end(pipe_ends[1]);
        // Only the reading end waits for nothing; the script's own writes block as a program's writes do.
        fcntl(output.get(), F_SETFL, fcntl(output.get(), F_GETFL) | O_NONBLOCK);

        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(command.program.c_str()));
        for (const std::string& argument : command.arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);

        posix::SpawnFiles files;
        files.duplicate(stdin_file.get(), STDIN_FILENO);
        files.duplicate(output_end.get(), STDOUT_FILENO);
        files.duplicate(output_end.get(), STDERR_FILENO);
        const posix::SpawnAttributes attributes(posix::ProcessGroup::new_group);
        pid_t pid = 0;
        const int error =
            posix_spawnp(&pid, command.program.c_str(), files.get(), attributes.get(), argv.data(), environ);
        if (error != 0) {
            return nullptr;
        }
        return std::make_unique<PosixScriptProcess>(pid, std::move(output), use);
    }

    std::unique_ptr<Interpreter> start_interpreter(const ProcessCommand& python) override {
        return posix::start_script_server(python);
    }
};

} // namespace

std::unique_ptr<ScriptProcessRunner> make_script_process_runner() {
    return std::make_unique<PosixScriptProcessRunner>();
}

} // namespace quillet::platform
