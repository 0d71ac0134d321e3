// What a script costs: a whole interpreter life per script (the shipped form) against a sub-interpreter inside
// one long-lived interpreter, and what the time bound's watchdog adds. The resident size after many lives shows
// whether the lives leave memory behind.

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "engine/core/script_runner.h"
#include "engine/script/script_time_bound.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

constexpr const char* kScript = "total = sum(range(1000))\n";

long resident_kb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

void FreshInterpreterLife(benchmark::State& state) {
    const auto runner = quillet::engine::make_script_runner();
    runner->run(kScript);
    const long before = resident_kb();
    for (auto _ : state) {
        benchmark::DoNotOptimize(runner->run(kScript));
    }
    state.counters["rss_growth_kb_per_run"] =
        static_cast<double>(resident_kb() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(FreshInterpreterLife)->Unit(benchmark::kMillisecond);

void WithinTimeBound(benchmark::State& state) {
    const auto runner = quillet::engine::make_script_runner();
    for (auto _ : state) {
        benchmark::DoNotOptimize(quillet::engine::run_script_within(*runner, kScript, std::chrono::seconds(10)));
    }
}
BENCHMARK(WithinTimeBound)->Unit(benchmark::kMillisecond);

void SubInterpreter(benchmark::State& state) {
    Py_InitializeEx(0);
    PyThreadState* main_state = PyThreadState_Get();
    for (auto _ : state) {
        PyThreadState* sub = Py_NewInterpreter();
        benchmark::DoNotOptimize(PyRun_SimpleStringFlags(kScript, nullptr));
        Py_EndInterpreter(sub);
        PyThreadState_Swap(main_state);
    }
    Py_FinalizeEx();
}
BENCHMARK(SubInterpreter)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
