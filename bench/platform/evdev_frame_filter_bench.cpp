// Nanoseconds the kernel-device backend spends on one frame of a grabbed device before it writes what passes:
// movement (most of a mouse's frames), an unbound click, a bound press, and a key with its scan code.

#include "common/event_forming.h"
#include "common/macro_codes.h"
#include "platform/evdev/frame_filter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using quillet::platform::Verdict;
using quillet::platform::evdev::DeviceTraits;
using quillet::platform::evdev::FrameAnswers;
using quillet::platform::evdev::FrameFilter;
using quillet::platform::evdev::InputEvent;
using quillet::platform::evdev::KeySet;
using quillet::platform::evdev::WheelHold;

// Answers as the engine does for a profile that binds the middle button: movement and everything else passes.
class MiddleBound : public FrameAnswers {
public:
    Verdict on_key(const quillet::KeyEvent& event) override {
        quillet::form_key_code(event, modifiers_, nullptr, nullptr);
        return Verdict::pass;
    }
    Verdict on_mouse(const quillet::MouseEvent& event) override {
        if (event.action == quillet::MouseAction::move) {
            return Verdict::pass;
        }
        return quillet::codes_match(quillet::form_mouse_code(event), quillet::kMiddleButton) ? Verdict::consume
                                                                                             : Verdict::pass;
    }

private:
    uint32_t modifiers_ = 0;
};

void run_frame(benchmark::State& state, const std::vector<InputEvent>& frame) {
    FrameFilter filter;
    KeySet down;
    MiddleBound answers;
    const DeviceTraits traits{true};
    std::vector<InputEvent> out;
    for (auto _ : state) {
        filter.filter(frame, traits, WheelHold{}, down, answers, 1000, out);
        benchmark::DoNotOptimize(out.data());
    }
}

void Movement(benchmark::State& state) { run_frame(state, {{EV_REL, REL_X, 3}, {EV_REL, REL_Y, -1}}); }
void UnboundClick(benchmark::State& state) { run_frame(state, {{EV_MSC, MSC_SCAN, 0x90001}, {EV_KEY, BTN_LEFT, 1}}); }
void BoundPress(benchmark::State& state) { run_frame(state, {{EV_MSC, MSC_SCAN, 0x90003}, {EV_KEY, BTN_MIDDLE, 1}}); }
void KeyWithScanCode(benchmark::State& state) { run_frame(state, {{EV_MSC, MSC_SCAN, 0x70004}, {EV_KEY, KEY_A, 1}}); }
void HighResolutionNotch(benchmark::State& state) {
    run_frame(state, {{EV_REL, REL_WHEEL_HI_RES, 120}, {EV_REL, REL_WHEEL, 1}});
}

BENCHMARK(Movement);
BENCHMARK(UnboundClick);
BENCHMARK(BoundPress);
BENCHMARK(KeyWithScanCode);
BENCHMARK(HighResolutionNotch);

} // namespace

BENCHMARK_MAIN();
