// How soon the engine's active profile follows a focus change on a real headless compositor (run it under
// tests/platform/wayland/compositor_session.sh), and what the foreground source costs while nothing happens.
// Two windows of two executables take the focus in turn by the compositor's own means; each has a profile of its
// own. The delay runs from the focus request to the engine handing the new profile's codes to the desktop; the
// floor beside it is the compositor's own answer to the request, after which it has moved the focus. Then the
// process idles, and every thread's voluntary context switches (each one a wake-up) are counted: the source's
// thread and the engine's worker should not wake at all.
// Usage: wayland_profile_switch [--switches N] [--idle-seconds S]

#include "bench/platform/figures.h"
#include "engine/core/engine.h"
#include "platform/fake/fake_desktop.h"
#include "platform/wayland/foreground_sources.h"
#include "tests/engine/engine_test_support.h"
#include "tests/platform/wayland/compositor_focus.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace quillet;
using SteadyClock = std::chrono::steady_clock;

constexpr auto kGiveUp = std::chrono::seconds(3);
constexpr uint32_t kAlphaCode = 0x207;
constexpr uint32_t kBetaCode = 0x208;

// The hooks of the fake desktop, with a note of each change of the bound codes: the moment the worker switched
// the profile.
class TimedHooks final : public platform::InputHooks {
public:
    explicit TimedHooks(platform::InputHooks& hooks) : hooks_(hooks) {}

    std::intptr_t install_keyboard_hook(platform::InputSink& sink, platform::HookScope scope) override {
        return hooks_.install_keyboard_hook(sink, scope);
    }
    std::intptr_t install_mouse_hook(platform::InputSink& sink, platform::HookScope scope) override {
        return hooks_.install_mouse_hook(sink, scope);
    }
    bool remove_keyboard_hook() override { return hooks_.remove_keyboard_hook(); }
    bool remove_mouse_hook() override { return hooks_.remove_mouse_hook(); }
    void set_bound_codes(const std::vector<uint32_t>& codes) override {
        std::lock_guard<std::mutex> lock(mutex_);
        codes_ = codes;
        changed_at_ = SteadyClock::now();
        changed_.notify_all();
    }

    // The moment the codes became `codes`; nothing when they did not before `until`.
    std::optional<SteadyClock::time_point> wait_for_codes(const std::vector<uint32_t>& codes,
                                                          SteadyClock::time_point until) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!changed_.wait_until(lock, until, [&] { return codes_ == codes; })) {
            return std::nullopt;
        }
        return changed_at_;
    }

private:
    platform::InputHooks& hooks_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<uint32_t> codes_;
    SteadyClock::time_point changed_at_;
};

struct ThreadSample {
    std::string name;
    long switches = 0;
};

// Each thread of this process but the main one: its name and voluntary context switches.
std::map<std::string, ThreadSample> sample_threads() {
    std::map<std::string, ThreadSample> threads;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) {
        return threads;
    }
    const std::string self = std::to_string(getpid());
    while (const dirent* entry = readdir(tasks)) {
        const std::string id = entry->d_name;
        if (id == "." || id == ".." || id == self) {
            continue;
        }
        ThreadSample sample;
        std::ifstream status("/proc/self/task/" + id + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("Name:", 0) == 0) {
                sample.name = line.substr(line.find_first_not_of(" \t", 5));
            } else if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
                sample.switches = std::atol(line.c_str() + 24);
            }
        }
        threads[id] = sample;
    }
    closedir(tasks);
    return threads;
}

} // namespace

int main(int argc, char** argv) {
    int switches = 50;
    int idle_seconds = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--switches") == 0) {
            switches = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--idle-seconds") == 0) {
            idle_seconds = std::atoi(argv[i + 1]);
        }
    }
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    test::TestWindow alpha(QUILLET_BENCH_CLIENT_ALPHA);
    test::TestWindow beta(QUILLET_BENCH_CLIENT_BETA);
    auto focus = test::compositor_focus();
    if (!alpha.shown() || !beta.shown() || !focus) {
        std::fprintf(stderr, "wayland_profile_switch: no test windows or no compositor (run it under "
                             "compositor_session.sh)\n");
        return 1;
    }
    const platform::wayland::ForegroundChoice choice =
        platform::wayland::choose_foreground_source(platform::wayland::gather_foreground_facts());
    auto source = platform::wayland::start_foreground_source(choice, QUILLET_BENCH_PROGRAM_DIR);
    if (!source) {
        std::fprintf(stderr, "wayland_profile_switch: no foreground source: %s\n", choice.reason.c_str());
        return 1;
    }

    test::BlockBuilder block;
    block.profile(u"", true);
    block.bind(block.profile(u"wayland_test_alpha"), kAlphaCode, 1);
    block.bind(block.profile(u"wayland_test_beta"), kBetaCode, 1);
    // The fake desktop in real time, with the real source in front and the bound codes timed.
    platform::FakeDesktop fakes(platform::FakeClock::Kind::real_time);
    TimedHooks hooks(fakes.hooks);
    platform::Desktop fake = fakes.desktop();
    const platform::Desktop timed{hooks,          fake.keyboard, *source,    fake.output,
                                  fake.clipboard, fake.programs, fake.clock, fake.timer_resolution};
    test::FakeScriptRunner scripts;
    engine::Engine engine(timed, scripts);
    engine.start(block.block());

    std::vector<double> delays;
    std::vector<double> floors;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pause_ms(5, 25);
    const test::TestWindow* windows[] = {&alpha, &beta};
    const std::vector<uint32_t> codes[] = {{kAlphaCode}, {kBetaCode}};
    int missed = 0;
    // One switch more than measured: the first may find its window in front already.
    for (int i = 0; i <= switches; ++i) {
        const int which = i % 2;
        std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms(random)));
        const SteadyClock::time_point asked = SteadyClock::now();
        if (!focus->focus(windows[which]->app_id())) {
            return 1;
        }
        const SteadyClock::time_point answered = SteadyClock::now();
        const auto switched = hooks.wait_for_codes(codes[which], asked + kGiveUp);
        if (i == 0) {
            continue;
        }
        if (!switched) {
            ++missed;
            continue;
        }
        delays.push_back(bench::milliseconds(*switched - asked));
        floors.push_back(bench::milliseconds(answered - asked));
    }

    const auto before = sample_threads();
    std::this_thread::sleep_for(std::chrono::seconds(idle_seconds));
    const auto after = sample_threads();
    engine.stop();

    std::printf("%s (%s), %zu switches, %d missed:\n", desktop != nullptr ? desktop : "?", choice.reason.c_str(),
                delays.size(), missed);
    std::printf("  focus request to profile switch     median %7.2f ms (p99 %7.2f)\n", bench::percentile(delays, 0.5),
                bench::percentile(delays, 0.99));
    std::printf("  floor: the compositor's own answer  median %7.2f ms (p99 %7.2f)\n", bench::percentile(floors, 0.5),
                bench::percentile(floors, 0.99));
    std::printf("  idle over %d s (floor 0 wake-ups/s):\n", idle_seconds);
    for (const auto& [id, sample] : after) {
        const auto earlier = before.find(id);
        if (earlier == before.end()) {
            continue;
        }
        std::printf("    %-16s %8.2f wake-ups/s\n", sample.name.c_str(),
                    static_cast<double>(sample.switches - earlier->second.switches) / idle_seconds);
    }
    return missed == 0 ? 0 : 1;
}
