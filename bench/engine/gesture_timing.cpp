// How close to its threshold a gesture acts: a hold's action after the press has lasted the hold threshold, and a
// click's action when the double-click window after its release closes. Each is the time from the threshold to the
// action's first injected input, with the real worker thread and the fake desktop in real time; beside them, in the
// same run, the floor: how late the same wait on the same clock ends with no engine around it. The engine counts in
// whole milliseconds, so a gesture may act up to a millisecond before the threshold measured here to the
// microsecond: a negative figure.
// Usage: engine_gesture_timing [--presses N] [--hold-ms MS] [--double-ms MS]

#include "common/engine_extension.h"
#include "common/macro_codes.h"
#include "engine/core/engine.h"
#include "platform/fake/fake_desktop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using quillet::platform::FakeClock;
using quillet::platform::FakeDesktop;

struct NoScripts : quillet::engine::ScriptRunner {
    int run(const char*) override { return 0; }
    void interrupt() override {}
};

struct Figures {
    std::vector<double> micros;
    void print(const char* what) {
        std::sort(micros.begin(), micros.end());
        const auto at = [&](double q) { return micros[static_cast<std::size_t>(q * (micros.size() - 1))]; };
        std::printf("%-44s median %7.1f us, p99 %7.1f us, max %7.1f us\n", what, at(0.5), at(0.99), micros.back());
    }
};

void bind_key(binding_node& binding, macro_step steps[2], uint32_t button, uint32_t key) {
    std::memset(&binding, 0, sizeof binding);
    steps[0] = macro_step{&steps[1], key, 0};
    steps[1] = macro_step{nullptr, key | quillet::kKeyUpBit, 0};
    binding.code = button;
    binding.action = 2;
    binding.steps = &steps[0];
}

double micros_since(Clock::time_point from, int64_t to_ns) {
    return std::chrono::duration<double, std::micro>(Clock::time_point(Clock::duration(to_ns)) - from).count();
}

} // namespace

int main(int argc, char** argv) {
    int presses = 50;
    uint32_t hold_ms = 400;
    uint32_t double_ms = 250;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string option = argv[i];
        const int value = std::max(1, std::atoi(argv[i + 1]));
        if (option == "--presses") {
            presses = value;
        } else if (option == "--hold-ms") {
            hold_ms = static_cast<uint32_t>(value);
        } else if (option == "--double-ms") {
            double_ms = static_cast<uint32_t>(value);
        }
    }

    // X button 1: a on a click, b when held. X button 2: c on a click, d on a double click.
    static macro_step steps[4][2];
    static binding_node bindings[4];
    bind_key(bindings[0], steps[0], quillet::kXButton1, 0x1E);
    bind_key(bindings[1], steps[1], quillet::kXButton1, 0x30);
    bind_key(bindings[2], steps[2], quillet::kXButton2, 0x2E);
    bind_key(bindings[3], steps[3], quillet::kXButton2, 0x20);
    for (int i = 0; i < 3; ++i) {
        bindings[i].next = &bindings[i + 1];
    }
    static profile_node profile;
    std::memset(&profile, 0, sizeof profile);
    profile.bindings = &bindings[0];
    binding_extra extras[2] = {{&extras[1], &bindings[1], QUILLET_GESTURE_HOLD, -1},
                               {nullptr, &bindings[3], QUILLET_GESTURE_DOUBLE_CLICK, -1}};
    const engine_extension extension{sizeof(engine_extension), hold_ms, double_ms, 0, &extras[0], nullptr, nullptr};

    FakeDesktop fake{FakeClock::Kind::real_time};
    std::atomic<uint16_t> first_scan{0};
    std::atomic<int64_t> first_ns{0};
    fake.output.set_observer([&](const quillet::platform::InjectedInput& in) {
        if (in.by_scan_code && !in.release && first_ns.load() == 0) {
            first_scan.store(in.scan);
            first_ns.store(Clock::now().time_since_epoch().count());
        }
    });
    NoScripts scripts;
    quillet::engine::Engine engine{fake.desktop(), scripts};
    engine.start(&profile, &extension);

    const auto await_injection = [&] {
        while (first_ns.load() == 0) {
            std::this_thread::yield();
        }
        return first_ns.load();
    };
    const quillet::MouseEvent x1_down{quillet::MouseAction::press, quillet::MouseButton::x1};
    const quillet::MouseEvent x1_up{quillet::MouseAction::release, quillet::MouseButton::x1};
    const quillet::MouseEvent x2_down{quillet::MouseAction::press, quillet::MouseButton::x2};
    const quillet::MouseEvent x2_up{quillet::MouseAction::release, quillet::MouseButton::x2};
    Figures hold, window, floor;
    int wrong = 0;
    for (int i = 0; i < presses; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        first_ns.store(0);
        const auto pressed = Clock::now();
        engine.on_mouse(x1_down);
        const int64_t at = await_injection();
        engine.on_mouse(x1_up);
        wrong += first_scan.load() == 0x30 ? 0 : 1;
        hold.micros.push_back(micros_since(pressed + std::chrono::milliseconds(hold_ms), at));

        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        first_ns.store(0);
        engine.on_mouse(x2_down);
        const auto released = Clock::now();
        engine.on_mouse(x2_up);
        const int64_t clicked = await_injection();
        wrong += first_scan.load() == 0x2E ? 0 : 1;
        window.micros.push_back(micros_since(released + std::chrono::milliseconds(double_ms), clicked));

        // The same wait on the same clock, alone.
        quillet::platform::WakeSignal never;
        const uint64_t deadline = fake.clock.now_ms() + std::min(hold_ms, double_ms);
        const auto waited_from = Clock::now();
        fake.clock.wait_until(deadline, never);
        const int64_t woke = Clock::now().time_since_epoch().count();
        floor.micros.push_back(
            micros_since(waited_from + std::chrono::milliseconds(std::min(hold_ms, double_ms)), woke));
    }
    engine.stop();

    std::printf("over %d presses each, hold %u ms, double-click window %u ms:\n", presses, hold_ms, double_ms);
    hold.print("hold: threshold to its action's first key");
    window.print("click: window's close to its first key");
    floor.print("floor: the same wait, alone");
    if (wrong != 0) {
        std::printf("FAILED: %d gestures played another binding's key\n", wrong);
        return 1;
    }
    return 0;
}
