// What the recorder's procedures cost per event: they run inside the desktop's input path while recording, so
// every event waits for them.

#include "common/input_records.h"
#include "hooklet/core/recorder.h"
#include "platform/fake/fake_desktop.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// The user value carries the address of the caller's counter, which must outlive the recording;
// the code itself is ignored.
void QUILLET_CDECL count_code(int32_t, std::intptr_t user_value) { ++*reinterpret_cast<int64_t*>(user_value); }

void RecordedKeyWithDelay(benchmark::State& state) {
    quillet::platform::FakeDesktop desktop;
    quillet::hooklet::Recorder recorder(desktop.hooks, desktop.keyboard);
    int64_t reported = 0;
    recorder.start(true, count_code, reinterpret_cast<std::intptr_t>(&reported));
    quillet::KeyEvent key;
    key.vk = 'A';
    key.scan = 0x1E;
    uint32_t time = 1;
    for (auto _ : state) {
        key.time = ++time;
        // Time starts at 1 and is raised before the test, so the first event has time 2 and is a
        // press, the next has 3 and is a release, and so on in turn.
        key.action = (time & 1u) ? quillet::KeyAction::release : quillet::KeyAction::press;
        benchmark::DoNotOptimize(recorder.on_keyboard(key));
    }
    benchmark::DoNotOptimize(reported);
    // Ends the recording before the counter leaves scope; it is declared after the recorder and so
    // is destroyed first.
    recorder.stop();
}
BENCHMARK(RecordedKeyWithDelay);

void ConsumedMouseMove(benchmark::State& state) {
    quillet::platform::FakeDesktop desktop;
    quillet::hooklet::Recorder recorder(desktop.hooks, desktop.keyboard);
    // With no callback and a zero user value, nothing is counted here, unlike in the key
    // benchmark.
    recorder.start(true, nullptr, 0);
    quillet::MouseEvent move;
    for (auto _ : state) {
        ++move.time;
        benchmark::DoNotOptimize(recorder.on_mouse(move));
    }
    recorder.stop();
}
BENCHMARK(ConsumedMouseMove);

} // namespace

BENCHMARK_MAIN();
