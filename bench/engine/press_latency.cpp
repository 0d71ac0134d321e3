// Time from a bound press reaching the hook to the first input its macro injects, with the real worker thread
// and the fake desktop in real time. Prints the median, the 99th percentile and the worst press. With
// --beside-a-hold the configuration also has a button with a hold action, so every press goes through the gesture
// rules' router, the bound button still acting on its press.
// Usage: engine_press_latency [--presses N] [--beside-a-hold]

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
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct NoScripts : quillet::engine::ScriptRunner {
    int run(const char*) override { return 0; }
    void interrupt() override {}
};

} // namespace

int main(int argc, char** argv) {
    int presses = 2000;
    bool beside_a_hold = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--presses" && i + 1 < argc) {
            presses = std::max(1, std::atoi(argv[i + 1]));
        }
        beside_a_hold = beside_a_hold || std::string(argv[i]) == "--beside-a-hold";
    }

    macro_step press{nullptr, 0x1E, 0};
    macro_step release{nullptr, 0x100001E, 0};
    press.next = &release;
    static binding_node binding;
    std::memset(&binding, 0, sizeof binding);
    binding.code = quillet::kMiddleButton;
    binding.action = 2;
    binding.steps = &press;
    static profile_node profile;
    std::memset(&profile, 0, sizeof profile);
    profile.bindings = &binding;
    static binding_node hold;
    std::memset(&hold, 0, sizeof hold);
    hold.code = quillet::kXButton1;
    hold.action = 2;
    binding_extra extra{nullptr, &hold, QUILLET_GESTURE_HOLD, -1};
    const engine_extension extension{sizeof(engine_extension), 0, 0, 0, &extra, nullptr, nullptr};
    if (beside_a_hold) {
        binding.next = &hold;
    }

    quillet::platform::FakeDesktop fake{quillet::platform::FakeClock::Kind::real_time};
    std::atomic<int64_t> first_injection_ns{0};
    fake.output.set_observer([&](const quillet::platform::InjectedInput& in) {
        if (in.scan == 0x1E && !in.release) {
            first_injection_ns.store(Clock::now().time_since_epoch().count());
        }
    });
    NoScripts scripts;
    quillet::engine::Engine engine{fake.desktop(), scripts};
    engine.start(&profile, beside_a_hold ? &extension : nullptr);

    std::mt19937 random(7);
    std::uniform_int_distribution<int> idle_us(500, 3000);
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(presses));
    const quillet::MouseEvent down{quillet::MouseAction::press, quillet::MouseButton::middle};
    const quillet::MouseEvent up{quillet::MouseAction::release, quillet::MouseButton::middle};
    for (int i = 0; i < presses; ++i) {
        // Let the worker fall back into its idle wait, as it is between a user's presses.
        std::this_thread::sleep_for(std::chrono::microseconds(idle_us(random)));
        first_injection_ns.store(0);
        const auto pressed = Clock::now();
        engine.on_mouse(down);
        engine.on_mouse(up);
        while (first_injection_ns.load() == 0) {
            std::this_thread::yield();
        }
        const auto injected = Clock::time_point(Clock::duration(first_injection_ns.load()));
        micros.push_back(std::chrono::duration<double, std::micro>(injected - pressed).count());
    }
    engine.stop();

    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) { return micros[static_cast<std::size_t>(q * (micros.size() - 1))]; };
    std::printf("press-to-first-injection over %d presses%s: median %.1f us, p99 %.1f us, max %.1f us\n", presses,
                beside_a_hold ? " (beside a hold)" : "", at(0.5), at(0.99), micros.back());
    return 0;
}
