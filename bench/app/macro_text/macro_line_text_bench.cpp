// The readable lines of a long recording, as the macros page builds them when the macro is selected: a 30-second
// recording with pauses holds a few thousand steps, alternating events and delays.

#include "app/macro_text/macro_line_text.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<int, uint32_t>> recording(int steps) {
    // Keys with and without modifiers, mouse buttons, the wheel and an unnamed code, each followed by a pause.
    const uint32_t events[] = {0x4001E, 0x104001E, 0x201, 0x1000201, 0x282, 0x4000035, 0x10011, 0x2FA};
    std::vector<std::pair<int, uint32_t>> rows;
    rows.reserve(static_cast<std::size_t>(steps));
    for (int i = 0; i < steps; ++i) {
        rows.emplace_back(i % 2 == 0 ? 1 : 0, i % 2 == 0 ? events[(i / 2) % 8] : static_cast<uint32_t>(i % 500));
    }
    return rows;
}

void BM_LinesOfARecording(benchmark::State& state) {
    const auto rows = recording(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QStringList lines;
        lines.reserve(static_cast<int>(rows.size()));
        for (const auto& [type, code] : rows) {
            lines.append(quillet::macro_text::macro_line_text(type, code));
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_LinesOfARecording)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
