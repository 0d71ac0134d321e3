// What a script costs: one Python process per script, from the start of the interpreter to its reaping, with the
// interpreter found once beforehand as the engine keeps it.

#include "engine/core/script_runner.h"

#include <benchmark/benchmark.h>

namespace {

void ProcessPerScript(benchmark::State& state) {
    const auto runner = quillet::engine::make_script_runner();
    runner->run("");
    for (auto _ : state) {
        benchmark::DoNotOptimize(runner->run("total = sum(range(1000))\n"));
    }
}
BENCHMARK(ProcessPerScript)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
