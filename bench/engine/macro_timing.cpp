// How long a macro of many short pauses really takes with real threads and the real clock: the pauses aim at
// deadlines counted from the macro's start, so the total stays at the sum of the pauses instead of growing by
// one oversleep per pause. Prints the total, its excess over the sum, and the latest single key.
// Usage: engine_macro_timing [--pauses N] [--ms M]

#include "engine/core/macro_playback.h"
#include "platform/fake/fake_desktop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    int pauses = 100;
    int ms = 10;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--pauses") {
            pauses = std::max(1, std::atoi(argv[i + 1]));
        } else if (arg == "--ms") {
            ms = std::max(1, std::atoi(argv[i + 1]));
        }
    }

    std::vector<quillet::engine::MacroStep> steps;
    for (int i = 0; i < pauses; ++i) {
        steps.push_back({i % 2 == 0 ? 0x1Eu : 0x100001Eu, 0});
        steps.push_back({0, static_cast<uint32_t>(ms)});
    }
    steps.push_back({0x30, 0});

    quillet::platform::FakeDesktop fake{quillet::platform::FakeClock::Kind::real_time};
    quillet::engine::StopSignal stop;
    const auto started = std::chrono::steady_clock::now();
    quillet::engine::play_macro(fake.output, fake.clock, steps, 0, stop);
    const auto ended = std::chrono::steady_clock::now();

    // Lateness of each key against its ideal moment (k pauses after the start).
    double worst_late_ms = 0;
    const auto records = fake.output.injected_records();
    for (std::size_t k = 0; k < records.size(); ++k) {
        const double at = std::chrono::duration<double, std::milli>(records[k].at - started).count();
        worst_late_ms = std::max(worst_late_ms, at - static_cast<double>(k) * ms);
    }
    const double total = std::chrono::duration<double, std::milli>(ended - started).count();
    std::printf("%d pauses of %d ms: %.2f ms in all, %.2f ms over their sum; latest key %.2f ms late\n", pauses, ms,
                total, total - static_cast<double>(pauses) * ms, worst_late_ms);
    return 0;
}
