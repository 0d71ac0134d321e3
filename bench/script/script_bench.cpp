// What a script action costs, from the press (or the call) to the script's first statement, in the same run:
//   bare start  a `python -P -` started with the script on its standard input (the floor of starting one per run)
//   press       a bound press through the engine's worker to its warm interpreter
//   cold run    a script run without a warm interpreter, as the script editor's test runs one
// Then the warm interpreter's memory while the engine runs, and how many of its processes are left after stop.
// The script's first statement reads the monotonic clock, the one steady_clock reads here.
// Usage: script_bench [--runs N]

#include "common/engine_config.h"
#include "common/macro_codes.h"
#include "engine/core/engine.h"
#include "engine/core/script_runner.h"
#include "platform/fake/fake_desktop.h"
#include "platform/script/script_process.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStampWaitMs = 20000;

// The FIFO the script writes its first statement's time to; held open for reading and writing, so a writer never
// waits for a reader.
class StampChannel {
public:
    StampChannel() : path_("/tmp/quillet-script-bench-" + std::to_string(getpid()) + ".fifo") {
        unlink(path_.c_str());
        if (mkfifo(path_.c_str(), 0600) != 0 || (fd_ = open(path_.c_str(), O_RDWR | O_CLOEXEC)) < 0) {
            std::perror("script_bench: the FIFO");
            std::exit(1);
        }
    }
    ~StampChannel() {
        close(fd_);
        unlink(path_.c_str());
    }
    std::string script() const {
        return "t = __import__('time').clock_gettime_ns(1)\nimport os\n"
               "os.write(os.open(r'" +
               path_ + "', os.O_WRONLY), b'%d\\n' % t)\n";
    }
    // The next stamp, in steady_clock nanoseconds; -1 when none came in time.
    long long next() {
        std::string line;
        char c = 0;
        while (true) {
            pollfd readable{fd_, POLLIN, 0};
            if (poll(&readable, 1, kStampWaitMs) <= 0 || read(fd_, &c, 1) != 1) {
                return -1;
            }
            if (c == '\n') {
                return std::atoll(line.c_str());
            }
            line += c;
        }
    }

private:
    std::string path_;
    int fd_ = -1;
};

long long now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

double median_ms(std::vector<long long> ns) {
    if (ns.empty()) {
        return -1;
    }
    std::sort(ns.begin(), ns.end());
    return static_cast<double>(ns[ns.size() / 2]) / 1e6;
}

// A bare interpreter start: the script on standard input, the time from the call that starts it.
long long bare_start(const std::string& python, const std::string& script, StampChannel& stamps) {
    int ends[2];
    if (pipe(ends) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, ends[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&files, ends[1]);
    std::vector<std::string> words{python, "-P", "-"};
    char* argv[] = {words[0].data(), words[1].data(), words[2].data(), nullptr};
    const long long start = now_ns();
    pid_t pid = 0;
    const int error = posix_spawn(&pid, python.c_str(), &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    close(ends[0]);
    if (error == 0 && write(ends[1], script.data(), script.size()) < 0) {
        std::perror("script_bench: the script");
    }
    close(ends[1]);
    if (error != 0) {
        return -1;
    }
    const long long stamp = stamps.next();
    waitpid(pid, nullptr, 0);
    return stamp < 0 ? -1 : stamp - start;
}

// The processes whose parent is this one.
std::vector<pid_t> children() {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(") ") == std::string::npos) {
            continue;
        }
        int parent = 0;
        char state = 0;
        if (std::sscanf(line.c_str() + line.rfind(") ") + 2, "%c %d", &state, &parent) == 2 && parent == getpid()) {
            found.push_back(static_cast<pid_t>(std::atoi(name.c_str())));
        }
    }
    return found;
}

// A "Name: N kB" line of a /proc file, in kB; -1 when missing.
long long proc_kb(pid_t pid, const char* file, const char* name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(name, 0) == 0) {
            return std::atoll(line.c_str() + std::strlen(name));
        }
    }
    return -1;
}

std::string interpreter() {
    const char* named = std::getenv("QUILLET_PYTHON");
    if (named != nullptr && *named != '\0') {
        return named;
    }
    const auto search = quillet::platform::make_script_process_runner()->python_candidates();
    return search.candidates.empty() ? std::string() : search.candidates.front().program;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 50;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--runs") {
            runs = std::max(1, std::atoi(argv[i + 1]));
        }
    }
    const std::string python = interpreter();
    if (python.empty()) {
        std::fprintf(stderr, "script_bench: no python3.11 or python3 on PATH and no QUILLET_PYTHON\n");
        return 1;
    }
    StampChannel stamps;
    const std::string script = stamps.script();

    static binding_node binding;
    std::memset(&binding, 0, sizeof binding);
    binding.code = quillet::kMiddleButton;
    binding.action = 5;
    std::memcpy(binding.text, script.data(), std::min(script.size(), sizeof binding.text - 1));
    static profile_node profile;
    std::memset(&profile, 0, sizeof profile);
    profile.bindings = &binding;

    quillet::platform::FakeDesktop fake{quillet::platform::FakeClock::Kind::real_time};
    const auto runner = quillet::engine::make_script_runner();
    quillet::engine::Engine engine{fake.desktop(), *runner};
    engine.start(&profile);
    const quillet::MouseEvent press{quillet::MouseAction::press, quillet::MouseButton::middle};
    const quillet::MouseEvent release{quillet::MouseAction::release, quillet::MouseButton::middle};
    // The first press waits for the interpreter's start; the ones measured find it ready.
    engine.on_mouse(press);
    engine.on_mouse(release);
    if (stamps.next() < 0) {
        std::fprintf(stderr, "script_bench: the bound script did not run\n");
        return 1;
    }
    const auto cold_runner = quillet::engine::make_script_runner();
    std::vector<long long> bare;
    std::vector<long long> pressed;
    std::vector<long long> cold;
    for (int i = 0; i < runs; ++i) {
        bare.push_back(bare_start(python, script, stamps));
        const long long start = now_ns();
        engine.on_mouse(press);
        engine.on_mouse(release);
        pressed.push_back(stamps.next() - start);
        const long long cold_start = now_ns();
        cold_runner->run(script.c_str());
        cold.push_back(stamps.next() - cold_start);
    }
    // Each run's processes are gone once its end is told, so only the warm interpreter is left as a child.
    const std::vector<pid_t> waiting = children();
    long long rss = 0;
    long long pss = 0;
    for (const pid_t pid : waiting) {
        rss += proc_kb(pid, "status", "VmRSS:");
        pss += proc_kb(pid, "smaps_rollup", "Pss:");
    }
    engine.stop();
    const std::size_t left = children().size();

    const bool failed = std::any_of(bare.begin(), bare.end(), [](long long ns) { return ns < 0; }) ||
                        std::any_of(pressed.begin(), pressed.end(), [](long long ns) { return ns < 0; }) ||
                        std::any_of(cold.begin(), cold.end(), [](long long ns) { return ns < 0; });
    std::printf("interpreter: %s, %d runs each, interleaved\n", python.c_str(), runs);
    std::printf("to the script's first statement, median:\n");
    std::printf("  bare start (python -P -)   %8.2f ms   (floor of a start per run)\n", median_ms(bare));
    std::printf("  press, warm interpreter    %8.2f ms   (%.1f%% of the bare start)\n", median_ms(pressed),
                100.0 * median_ms(pressed) / median_ms(bare));
    std::printf("  cold run (script test)     %8.2f ms\n", median_ms(cold));
    std::printf("warm interpreter while the engine runs: %zu process(es), RSS %lld kB, PSS %lld kB\n", waiting.size(),
                rss, pss);
    std::printf("processes of ours left after stop: %zu\n", left);
    return failed || left != 0 ? 1 : 0;
}
