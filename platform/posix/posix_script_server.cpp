// The warm interpreter on POSIX. The server is started with fork and exec, not posix_spawn, because only the child
// can make itself a child subreaper (kept across exec) and ask for a signal when the thread that started it ends.
// One run at a time: a script is written to the control socket, the status pipe says when the run's child began
// and when everything of the run has ended, and the output pipe is drained while the run's caller waits.

#include "platform/posix/posix_script_server.h"

#include "common/library_log.h"
#include "platform/posix/script_io.h"
#include "platform/posix/script_server_source.h"
#include "platform/script/output_cap.h"
#include "platform/script/output_tail.h"
#include "platform/script/python_version.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quillet::platform::posix {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How long an ended run, or a server told to end, may take to say so before the server is killed outright.
constexpr std::chrono::milliseconds kEndLimit = 2s;
// At the end of a run, what its processes left in the pipe is passed on up to this much, never waited for.
constexpr int kDrainReads = 64;
// The server's own descriptors: everything of ours above them is closed before exec.
constexpr int kStatusFd = 3;

// One server process, shared by the interpreter that started it and the run it handed out last.
class Server {
public:
    Server(pid_t pid, Descriptor control, Descriptor status, Descriptor output)
        : pid_(pid), control_(std::move(control)), status_(std::move(status)), output_(std::move(output)) {}

    ~Server() {
        terminate();
        const auto deadline = Clock::now() + kEndLimit;
        int status = 0;
        pid_t got = 0;
        while ((got = waitpid(pid_, &status, WNOHANG)) == 0 && Clock::now() < deadline) {
            std::this_thread::sleep_for(2ms);
        }
        if (got == 0) {
            log_line(LogLevel::warning, "script: the interpreter did not end in time and was killed");
            kill(pid_, SIGKILL);
            while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Readies the next run; false when the server takes no more scripts. Only once the last run has ended.
    bool hand_over(std::string_view script) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (terminated_ || !status_) {
            return false;
        }
        run_ = Run{};
        run_.pending = std::to_string(script.size()) + "\n" + std::string(script);
        // What the socket takes now; a script longer than its buffer goes on while the caller waits.
        send_pending();
        return true;
    }

    // Waits until everything of the run has ended or the deadline passed; the run's status, or nothing.
    std::optional<int> wait(Clock::time_point deadline) {
        while (!run_.exit) {
            if (!status_) {
                // The server itself ended (killed, or not a server at all): nothing more will be said.
                run_.exit = 255;
                break;
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left <= 0ms) {
                return std::nullopt;
            }
            pollfd watched[3] = {{status_.get(), POLLIN, 0}};
            nfds_t count = 1;
            const nfds_t output_at = output_ ? count++ : 0;
            if (output_at != 0) {
                watched[output_at] = pollfd{output_.get(), POLLIN, 0};
            }
            const nfds_t control_at = !run_.pending.empty() ? count++ : 0;
            if (control_at != 0) {
                watched[control_at] = pollfd{control_.get(), POLLOUT, 0};
            }
            if (poll(watched, count, static_cast<int>(std::min<long long>(left.count(), 1 << 30))) <= 0) {
                continue;
            }
            if (output_at != 0 && watched[output_at].revents != 0) {
                pass_on_output();
            }
            if (control_at != 0 && watched[control_at].revents != 0) {
                send_pending();
            }
            if (watched[0].revents != 0) {
                read_status();
            }
        }
        for (int i = 0; i < kDrainReads && output_ && pass_on_output(); ++i) {
        }
        return run_.exit;
    }

    // Ends the run under way: the server ends it once it began; before that, the only sure way is to end the
    // server, which ends the run it may be starting.
    void end_run() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (run_.began) {
            kill(pid_, SIGUSR1);
        } else {
            terminate_locked();
        }
    }

    // Ends the run under way, if any, and then the server. Safe from any thread.
    void terminate() {
        std::lock_guard<std::mutex> lock(mutex_);
        terminate_locked();
    }

    // For a server that does not say the run ended in time: killed, whatever it still holds.
    void kill_now() {
        std::lock_guard<std::mutex> lock(mutex_);
        log_line(LogLevel::warning, "script: the interpreter did not end a run in time and was killed");
        terminated_ = true;
        kill(pid_, SIGKILL);
    }

    bool began() {
        std::lock_guard<std::mutex> lock(mutex_);
        return run_.began;
    }
    bool ended() const { return run_.exit.has_value(); }
    void report_output() const { run_.cap.report(); }
    std::string output_tail() const { return run_.tail.text(); }

private:
    struct Run {
        std::string pending; // what of "length, newline, script" is still to be sent
        std::string status_line;
        bool began = false; // guarded by mutex_
        std::optional<int> exit;
        OutputCap cap{OutputCap::kDefaultBytes};
        OutputTail tail;
    };

    void terminate_locked() {
        if (!terminated_) {
            terminated_ = true;
            kill(pid_, SIGTERM);
            // At its end of file the idle server ends; a server that is busy has SIGTERM.
            shutdown(control_.get(), SHUT_RDWR);
        }
    }

    void send_pending() {
        const ssize_t sent =
            send(control_.get(), run_.pending.data(), run_.pending.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            run_.pending.erase(0, static_cast<std::size_t>(sent));
        } else if (sent < 0 && errno != EAGAIN && errno != EINTR) {
            // The server is gone; its status pipe says so next.
            run_.pending.clear();
        }
    }

    void read_status() {
        char buffer[512];
        const ssize_t got = read(status_.get(), buffer, sizeof buffer);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
            status_.reset();
            return;
        }
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] != '\n') {
                run_.status_line += buffer[i];
                continue;
            }
            take_status_line(run_.status_line);
            run_.status_line.clear();
        }
    }

    void take_status_line(std::string_view line) {
        if (line == "began") {
            std::lock_guard<std::mutex> lock(mutex_);
            run_.began = true;
        } else if (line.rfind("exit ", 0) == 0) {
            run_.exit = std::atoi(std::string(line.substr(5)).c_str());
        } else if (line.rfind("ready ", 0) == 0) {
            const std::optional<PythonVersion> version = parse_python_version(line.substr(6));
            if (!version || !runs_scripts(*version)) {
                log_line(LogLevel::warning, "script: the interpreter says it is Python %s, not 3.11 or newer",
                         std::string(line.substr(6)).c_str());
                terminate();
            }
        }
    }

    // Reads what the pipe holds once, without waiting; false when nothing more will come from it for now.
    bool pass_on_output() {
        char buffer[16384];
        const ssize_t got = read(output_.get(), buffer, sizeof buffer);
        if (got > 0) {
            const std::string_view chunk(buffer, static_cast<std::size_t>(got));
            run_.tail.add(chunk);
            write_all(STDERR_FILENO, run_.cap.keep(chunk));
            return true;
        }
        if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
            output_.reset();
        }
        return false;
    }

    const pid_t pid_; // not reaped before the destructor, so signals never reach another process
    Descriptor control_;
    // The waiting thread's: the destructor is the only other one to touch them.
    Descriptor status_;
    Descriptor output_;
    Run run_;
    std::mutex mutex_;
    bool terminated_ = false; // guarded by mutex_
};

class ServerRun final : public ScriptProcess {
public:
    explicit ServerRun(std::shared_ptr<Server> server) : server_(std::move(server)) {}
    ~ServerRun() override {
        if (!server_->ended()) {
            server_->end_run();
            if (!server_->wait(Clock::now() + kEndLimit)) {
                server_->kill_now();
                server_->wait(Clock::now() + kEndLimit);
            }
        }
        server_->report_output();
    }
    std::optional<int> wait_for(std::chrono::milliseconds limit) override {
        return server_->wait(Clock::now() + limit);
    }
    void end() override { server_->end_run(); }
    bool began() const override { return server_->began(); }
    std::string output_tail() const override { return server_->output_tail(); }

private:
    std::shared_ptr<Server> server_;
};

class ServerInterpreter final : public Interpreter {
public:
    explicit ServerInterpreter(std::shared_ptr<Server> server) : server_(std::move(server)) {}
    ~ServerInterpreter() override { server_->terminate(); }
    std::unique_ptr<ScriptProcess> run(std::string_view script) override {
        if (!server_->hand_over(script)) {
            return nullptr;
        }
        return std::make_unique<ServerRun>(server_);
    }

private:
    std::shared_ptr<Server> server_;
};

// A copy of `fd` at kStatusFd + 1 or above, so that no end the child is given can be one of the standard three
// (when this process runs with one of them closed) or be overwritten by another's dup2.
Descriptor above_standard(Descriptor fd) {
    return Descriptor(fd ? fcntl(fd.get(), F_DUPFD_CLOEXEC, kStatusFd + 1) : -1);
}

bool make_pipe(Descriptor& read_end, Descriptor& write_end) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return false;
    }
    read_end = above_standard(Descriptor(ends[0]));
    write_end = above_standard(Descriptor(ends[1]));
    return read_end && write_end && fcntl(read_end.get(), F_SETFL, O_NONBLOCK) == 0;
}

// Between fork and exec: async-signal-safe calls only.
[[noreturn]] void become_server(const char* program, char* const argv[], pid_t parent, int control, int output,
                                int status) {
    setpgid(0, 0);
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) {
        _exit(127);
    }
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        sigaction(signal_number, &defaults, nullptr);
    }
    if (dup2(control, STDIN_FILENO) < 0 || dup2(output, STDOUT_FILENO) < 0 || dup2(output, STDERR_FILENO) < 0 ||
        dup2(status, kStatusFd) < 0) {
        _exit(127);
    }
#if defined(SYS_close_range)
    if (syscall(SYS_close_range, kStatusFd + 1, ~0U, 0) != 0)
#endif
    {
        for (int fd = kStatusFd + 1; fd < 65536; ++fd) {
            close(fd);
        }
    }
    sigset_t nothing;
    sigemptyset(&nothing);
    sigprocmask(SIG_SETMASK, &nothing, nullptr);
    execve(program, argv, environ);
    _exit(127);
}

} // namespace

std::unique_ptr<Interpreter> start_script_server(const ProcessCommand& python) {
    const std::string program = on_search_path(python.program);
    if (program.empty()) {
        return nullptr;
    }
    int control_ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, control_ends) != 0) {
        return nullptr;
    }
    Descriptor control = above_standard(Descriptor(control_ends[0]));
    const Descriptor server_control = above_standard(Descriptor(control_ends[1]));
    Descriptor output;
    Descriptor server_output;
    Descriptor status;
    Descriptor server_status;
    if (!control || !server_control || !make_pipe(output, server_output) || !make_pipe(status, server_status)) {
        return nullptr;
    }

    std::vector<std::string> words{program};
    words.insert(words.end(), python.arguments.begin(), python.arguments.end());
    words.insert(words.end(), {"-P", "-c", platform::kScriptServerSource});
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    // No handler of ours may run in the child between fork and exec.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        become_server(program.c_str(), argv.data(), parent, server_control.get(), server_output.get(),
                      server_status.get());
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (pid < 0) {
        log_line(LogLevel::warning, "script: %s could not be started", program.c_str());
        return nullptr;
    }
    return std::make_unique<ServerInterpreter>(
        std::make_shared<Server>(pid, std::move(control), std::move(status), std::move(output)));
}

} // namespace quillet::platform::posix
