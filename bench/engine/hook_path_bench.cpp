// Nanoseconds the hooks spend per event: unbound events (the path of nearly every event of the desktop) and a
// bound press with its release, queuing included.

#include "common/macro_codes.h"
#include "engine/core/engine.h"
#include "platform/fake/fake_desktop.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using quillet::KeyAction;
using quillet::KeyEvent;
using quillet::MouseAction;
using quillet::MouseButton;
using quillet::MouseEvent;
using quillet::engine::Engine;
using quillet::platform::FakeClock;
using quillet::platform::FakeDesktop;

// A profile like a real nine-button mouse: seven buttons and two keys bound, nothing to do for any of them.
struct BoundDesk {
    // Zeroes the profile, chains one heap node per code in array order, and starts the engine only
    // once the list is complete and hung on the profile.
    BoundDesk() {
        std::memset(&profile, 0, sizeof profile);
        const uint32_t codes[] = {0x204, 0x20C, 0x20D, 0x282, 0x292, 0x286, 0x296, 0x1001E, 0x400004D};
        bindings.resize(std::size(codes));
        for (std::size_t i = 0; i < bindings.size(); ++i) {
            // Each node is its own allocation, so the raw next pointers stay valid for as long as
            // the vector owns the nodes.
            binding_node& b = *(bindings[i] = std::make_unique<binding_node>());
            std::memset(&b, 0, sizeof b);
            b.code = codes[i];
            b.action = 0;
            // The first node has no predecessor to link from, and the last keeps the null next
            // from its memset, which ends the list: nine codes give eight links.
            if (i > 0) {
                bindings[i - 1]->next = &b;
            }
        }
        profile.bindings = bindings.front().get();
        engine.start(&profile);
    }
    // Stops the engine while the profile, the nodes and the fake desktop it was given still exist.
    ~BoundDesk() { engine.stop(); }

    struct NoScripts : quillet::engine::ScriptRunner {
        int run(const char*) override { return 0; }
        void interrupt() override {}
    } scripts;
    FakeDesktop fake{FakeClock::Kind::real_time};
    std::vector<std::unique_ptr<binding_node>> bindings;
    profile_node profile;
    // Declared last because it is built from the fake desktop and scripts above; members are
    // destroyed in reverse, so it also goes before them and the list.
    Engine engine{fake.desktop(), scripts};
};

// The desk is built outside the timed loop, so its set-up and the engine's start are not measured.
// DoNotOptimize keeps the compiler from discarding the returned verdicts.
void BM_UnboundMouseButton(benchmark::State& state) {
    BoundDesk desk;
    const MouseEvent down{MouseAction::press, MouseButton::middle};
    const MouseEvent up{MouseAction::release, MouseButton::middle};
    for (auto _ : state) {
        benchmark::DoNotOptimize(desk.engine.on_mouse(down));
        benchmark::DoNotOptimize(desk.engine.on_mouse(up));
    }
    // Each pass sends two events, so 1000 iterations count as 2000 items and the rate is per
    // event.
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_UnboundMouseButton);

void BM_UnboundKey(benchmark::State& state) {
    BoundDesk desk;
    const KeyEvent down{KeyAction::press, 0x41, 0x1E};
    const KeyEvent up{KeyAction::release, 0x41, 0x1E};
    for (auto _ : state) {
        benchmark::DoNotOptimize(desk.engine.on_keyboard(down));
        benchmark::DoNotOptimize(desk.engine.on_keyboard(up));
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_UnboundKey);

void BM_MouseMove(benchmark::State& state) {
    BoundDesk desk;
    const MouseEvent move{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(desk.engine.on_mouse(move));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MouseMove);

void BM_BoundPressAndRelease(benchmark::State& state) {
    BoundDesk desk;
    const MouseEvent down{MouseAction::press, MouseButton::x2};
    const MouseEvent up{MouseAction::release, MouseButton::x2};
    for (auto _ : state) {
        benchmark::DoNotOptimize(desk.engine.on_mouse(down));
        benchmark::DoNotOptimize(desk.engine.on_mouse(up));
    }
    // One item is a whole press and release here: 1000 iterations count as 1000 items, so this
    // rate compares with half the item rate of the unbound button.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoundPressAndRelease);

} // namespace

BENCHMARK_MAIN();
