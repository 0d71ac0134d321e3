// Figures of the Windows backend, on Windows or under Wine: how long an injected key takes to reach a low-level
// hook (the backend's share of press-to-injection latency), and how closely wait_until meets macro deadlines with
// and without the raised timer resolution.
//
// Usage: win32_backend_timing [ROUNDS]   (default 2000; the CI run passes a small number)

#include "platform/win32/win32_backend.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using namespace quillet;
using namespace quillet::platform;
using Clock = std::chrono::steady_clock;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void print_figures(const char* what, std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) { return samples[static_cast<std::size_t>(q * (samples.size() - 1))]; };
    std::printf("%-52s median %9.1f us   p99 %9.1f us   max %9.1f us   (%zu samples)\n", what, at(0.5), at(0.99),
                samples.back(), samples.size());
}

// Consumes every key it sees, so the benchmark's input reaches no window, and notes when it arrived.
class TimingSink : public InputSink {
public:
    Verdict on_keyboard(const KeyEvent&) override {
        seen_at.store(Clock::now().time_since_epoch().count());
        return Verdict::consume;
    }
    Verdict on_mouse(const MouseEvent&) override { return Verdict::pass; }
    std::atomic<Clock::rep> seen_at{0};
};

void injection_to_hook(win32::Win32Backend& platform, int rounds) {
    TimingSink sink;
    if (platform.hooks.install_keyboard_hook(sink, HookScope::all_input) == 0) {
        std::printf("no keyboard hook: injection figures skipped\n");
        return;
    }
    std::vector<double> samples;
    std::atomic<bool> done{false};
    std::thread injector([&] {
        for (int i = 0; i < rounds; ++i) {
            InjectedInput key;
            key.by_scan_code = true;
            key.scan = 0x64; // F13: no layout gives it a character
            key.release = i % 2 != 0;
            sink.seen_at.store(0);
            const Clock::time_point sent = Clock::now();
            platform.output.inject(key);
            while (sink.seen_at.load() == 0) {
                std::this_thread::yield();
            }
            samples.push_back(micros(Clock::time_point(Clock::duration(sink.seen_at.load())) - sent));
        }
        done.store(true);
    });
    // The hook is called only while this thread retrieves messages.
    while (!done.load()) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
    injector.join();
    platform.hooks.remove_keyboard_hook();
    print_figures("SendInput to the low-level hook", samples);
}

void wait_precision(win32::Win32Backend& platform, int rounds, bool precise) {
    WakeSignal never;
    const char* timer = precise ? "1 ms timer" : "default timer";
    if (precise) {
        platform.timer_resolution.raise();
    }
    for (uint64_t pause_ms : {1, 10}) {
        std::vector<double> samples;
        const int count = std::max(1, rounds / static_cast<int>(pause_ms * 4));
        for (int i = 0; i < count; ++i) {
            const uint64_t deadline = platform.clock.now_ms() + pause_ms;
            platform.clock.wait_until(deadline, never);
            samples.push_back(micros(Clock::now().time_since_epoch() - std::chrono::milliseconds(deadline)));
        }
        char what[96];
        std::snprintf(what, sizeof what, "oversleep of a %llu ms wait, %s", static_cast<unsigned long long>(pause_ms),
                      timer);
        print_figures(what, samples);
    }
    // A macro's pauses aim at deadlines from its start, so 100 pauses of 10 ms should take 1 s.
    const uint64_t start = platform.clock.now_ms();
    uint64_t deadline = start;
    for (int i = 0; i < 100; ++i) {
        deadline += 10;
        platform.clock.wait_until(deadline, never);
    }
    std::printf("100 pauses of 10 ms at absolute deadlines, %-13s %llu ms\n", timer,
                static_cast<unsigned long long>(platform.clock.now_ms() - start));
    if (precise) {
        platform.timer_resolution.restore();
    }
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 2000;
    win32::Win32Backend platform;
    injection_to_hook(platform, rounds);
    wait_precision(platform, rounds, false);
    wait_precision(platform, rounds, true);
    return 0;
}
