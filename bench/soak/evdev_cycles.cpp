// Memory over many device replugs and engine restarts on the kernel's input devices (run it in the test VM as root,
// with QUILLET_INPUT_BACKEND=evdev): the shipped engine in this process over a test mouse and keyboard, then the
// mouse unplugged and plugged in again (each plug grabs it and makes its twin anew, each unplug takes the twin
// away), then the engine stopped and started (every grab and twin, and the shared device, made anew). After 10
// cycles and at each checkpoint it prints the resident set and the heap's bytes in use and held; the figures after
// 10 cycles, from the same run, are the floor the later ones stand beside. A leak shows as heap in use that grows
// with the cycles; an allocator keeping freed memory, as held memory that levels off.
// Usage: evdev_cycles ENGINE_LIBRARY REPLUGS RESTARTS

#include "bench/platform/engine_library.h"
#include "bench/soak/heap_figures.h"
#include "bench/soak/soak_plan.h"
#include "common/macro_codes.h"
#include "tests/platform/evdev/uinput_devices.h"
#include "tests/platform/x11/engine_block.h"

#include <memory>

namespace {

using namespace quillet;
using namespace quillet::soak;
using test::TestDevice;

constexpr long kFloorCycles = 10;

struct Sample {
    long rss_kb = -1;
    HeapFigures heap;
};

Sample sample() { return {resident_kb(), heap_figures()}; }

bool is_checkpoint(long cycle, long last) {
    if (cycle == kFloorCycles || cycle == last) {
        return true;
    }
    for (long at = 100; at <= cycle; at *= 10) {
        if (cycle == at || cycle == at * 5) {
            return true;
        }
    }
    return false;
}

// One line a checkpoint, each figure beside its floor and the growth over it per cycle after the floor.
void print(const char* what, long cycle, const Sample& now, const Sample& floor) {
    const long cycles = cycle - kFloorCycles;
    const auto per_cycle = [&](long value, long floor_value) {
        return cycles > 0 ? 1024.0 * static_cast<double>(value - floor_value) / static_cast<double>(cycles) : 0.0;
    };
    std::printf("%s %6ld: RSS %6ld kB (floor %ld kB, %+.1f B a cycle), heap in use %5ld kB (floor %ld kB, %+.1f B a "
                "cycle), held %5ld kB (floor %ld kB)\n",
                what, cycle, now.rss_kb, floor.rss_kb, per_cycle(now.rss_kb, floor.rss_kb), now.heap.in_use_kb,
                floor.heap.in_use_kb, per_cycle(now.heap.in_use_kb, floor.heap.in_use_kb), now.heap.held_kb,
                floor.heap.held_kb);
    std::fflush(stdout);
}

// Runs `cycle` `count` times, printing at the checkpoints; false when a cycle failed.
template <typename Cycle>
bool run_cycles(const char* what, long count, Cycle cycle) {
    Sample floor;
    for (long i = 1; i <= count; ++i) {
        if (!cycle()) {
            std::fprintf(stderr, "%s %ld failed\n", what, i);
            return false;
        }
        if (is_checkpoint(i, count)) {
            const Sample now = sample();
            if (i == kFloorCycles) {
                floor = now;
            }
            print(what, i, now, floor);
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s ENGINE_LIBRARY REPLUGS RESTARTS\n", argv[0]);
        return 2;
    }
    const long replugs = std::atol(argv[2]);
    const long restarts = std::atol(argv[3]);
    bench::EngineLibrary engine(argv[1]);
    if (!engine.loaded()) {
        return 1;
    }
    test::EngineBlock block;
    profile_node* profile = block.add_profile(u"", true);
    block.bind_macro(profile, kXButton1, {KEY_K, KEY_K | kKeyUpBit});
    block.bind_macro(profile, KEY_F9, {KEY_K, KEY_K | kKeyUpBit});
    auto mouse = std::make_unique<TestDevice>(TestDevice::mouse("cycles mouse"));
    TestDevice keyboard("cycles keyboard", {KEY_A, KEY_F9}, {});
    if (engine.start(block.first()) == 0) {
        std::fprintf(stderr, "the engine did not start\n");
        return 1;
    }
    if (!mouse->wait_until_grabbed(true) || !keyboard.wait_until_grabbed(true)) {
        std::fprintf(stderr, "the engine did not take the mouse and keyboard\n");
        return 1;
    }
    const Sample start = sample();
    std::printf("started: RSS %ld kB, heap in use %ld kB, held %ld kB\n", start.rss_kb, start.heap.in_use_kb,
                start.heap.held_kb);
    // A click of a button nothing binds, so that each twin carries input before it goes.
    const auto click = [&] {
        mouse->press(BTN_LEFT);
        mouse->release(BTN_LEFT);
    };
    const bool replugged = run_cycles("replugs ", replugs, [&] {
        click();
        mouse->remove();
        mouse = std::make_unique<TestDevice>(TestDevice::mouse("cycles mouse"));
        return mouse->wait_until_grabbed(true) && !test::twin_node_of(mouse->node()).empty();
    });
    const bool restarted = replugged && run_cycles("restarts", restarts, [&] {
                               click();
                               engine.stop();
                               return engine.start(block.first()) != 0 && mouse->wait_until_grabbed(true) &&
                                      keyboard.wait_until_grabbed(true);
                           });
    engine.stop();
    return replugged && restarted ? 0 : 1;
}
