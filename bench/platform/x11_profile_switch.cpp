// How soon the shipped engine's active profile follows the foreground window on an X server. Two windows take
// turns in front: one of a logging client (the executable input_logger, which has a profile of its own) and one
// of this program (no profile names it, so the current profile applies). Each profile binds a probe button that
// the other leaves unbound. After the window manager names the new window active, this program presses the new
// profile's probe again and again: while the old profile is in force the press passes to the window as a plain
// button, once the new one is, the engine consumes it and its macro types K. The delay is the time from the window
// manager's announcement to the first probe the engine took. Probes that pass never wake the engine's worker, so
// they do not hurry the switch; switches come after random pauses, so they fall anywhere in the worker's rhythm.
// Usage: x11_profile_switch ENGINE_LIBRARY INPUT_LOGGER [--switches N]; needs DISPLAY (run it under with_xvfb.sh).

#include "bench/platform/engine_library.h"
#include "bench/platform/figures.h"
#include "bench/platform/x_driver.h"
#include "bench/platform/x_observer.h"
#include "common/macro_codes.h"
#include "tests/platform/x11/engine_block.h"
#include "tests/platform/x11/x_session.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace quillet::bench;
using Kind = SeenEvent::Kind;

constexpr auto kGiveUp = std::chrono::seconds(2);

// A probe button, and how to tell that a press of it passed to the window in front.
struct Probe {
    unsigned button;
    std::function<bool(const SeenEvent&)> passed_here; // seen by this client
    std::function<bool()> passed_there;                // told by the logging client
    std::function<void()> forget;                      // before each press
};

// Presses the probe until the engine takes it, and gives the moment of that press; nothing when it never did.
// The engine took a press when its macro's K is heard raw, wherever the keyboard focus has got to.
std::optional<Clock::time_point> probe_until_taken(Display* presser, const Probe& probe, XObserver& observer) {
    const auto give_up = Clock::now() + kGiveUp;
    while (Clock::now() < give_up) {
        observer.drain();
        observer.clear();
        probe.forget();
        const Clock::time_point sent = click(presser, probe.button);
        bool passed = false;
        while (!passed && Clock::now() < give_up) {
            const auto seen = observer.wait_for(
                [&](const SeenEvent& event) {
                    return (event.kind == Kind::raw_key_press && event.detail == kKeycodeK) || probe.passed_here(event);
                },
                Clock::now() + std::chrono::microseconds(200));
            if (seen && seen->kind == Kind::raw_key_press) {
                observer.find_or_wait_for(
                    [](const SeenEvent& event) {
                        return event.kind == Kind::raw_key_release && event.detail == kKeycodeK;
                    },
                    Clock::now() + kGiveUp);
                return sent;
            }
            passed = seen || probe.passed_there();
        }
    }
    return std::nullopt;
}

void print_delays(const char* what, const std::vector<double>& delays) {
    std::printf("  %-34s median %7.2f ms (p99 %7.2f)  %zu switches\n", what, percentile(delays, 0.5),
                percentile(delays, 0.99), delays.size());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ENGINE_LIBRARY INPUT_LOGGER [--switches N]\n", argv[0]);
        return 2;
    }
    int switches = 100;
    for (int i = 3; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--switches") == 0) {
            switches = std::max(1, std::atoi(argv[i + 1]));
        }
    }
    EngineLibrary engine(argv[1]);
    XObserver observer(600, 100, 400, 300);
    quillet::test::LoggerClient logger(argv[2], "switch_logger");
    Display* presser = XOpenDisplay(nullptr);
    if (!engine.loaded() || !observer.ready() || !logger.ready() || !presser) {
        std::fprintf(stderr, "needs the engine's exports, the logging client and an X display\n");
        return 1;
    }

    quillet::test::EngineBlock block;
    profile_node* current = block.add_profile(u"", true);
    block.bind_macro(current, quillet::kXButton2, {kScanK, kScanK | quillet::kKeyUpBit});
    profile_node* for_logger = block.add_profile(u"input_logger", false);
    block.bind_macro(for_logger, quillet::kXButton1, {kScanK, kScanK | quillet::kKeyUpBit});
    observer.point_at(observer.window());
    observer.activate(observer.window());
    if (engine.start(block.first()) == 0) {
        std::fprintf(stderr, "the engine installed no mouse hook\n");
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    std::mt19937 random(19);
    std::uniform_int_distribution<int> pause_us(0, 100000);
    std::vector<double> to_logger;
    std::vector<double> to_window;
    int lost = 0;
    const auto switch_to = [&](Window target, const Probe& probe, std::vector<double>& delays) {
        std::this_thread::sleep_for(std::chrono::microseconds(pause_us(random)));
        observer.point_at(target);
        const auto announced = observer.activate(target);
        const auto taken = announced ? probe_until_taken(presser, probe, observer) : std::nullopt;
        if (taken) {
            delays.push_back(milliseconds(*taken - *announced));
        } else {
            ++lost;
        }
    };
    const Probe logger_probe{kButtonX1, [](const SeenEvent&) { return false; },
                             [&] { return logger.has_line("button press " + std::to_string(kButtonX1)); },
                             [&] { logger.clear(); }};
    const Probe window_probe{kButtonX2,
                             [&](const SeenEvent& event) {
                                 return event.kind == Kind::button_press && event.detail == kButtonX2 &&
                                        event.window == observer.window();
                             },
                             [] { return false; }, [] {}};
    for (int i = 0; i < switches; ++i) {
        switch_to(logger.window(), logger_probe, to_logger);
        switch_to(observer.window(), window_probe, to_window);
    }
    engine.stop();

    std::vector<double> all = to_logger;
    all.insert(all.end(), to_window.begin(), to_window.end());
    std::printf("x11 profile switch after a foreground change (%d lost):\n", lost);
    print_delays("to the application's profile", to_logger);
    print_delays("back to the current profile", to_window);
    print_delays("all", all);
    XCloseDisplay(presser);
    return lost == 0 ? 0 : 1;
}
