// The soak on the fake desktop: the engine's core in this process, fed the plan's presses and releases as its
// hooks would be, the foreground switched between two programs with profiles of their own, the engine stopped and
// started again. What it injects is heard as it happens.
// Usage: fake_soak [--seconds N] [--window-pid P] [--strict]

#include "bench/soak/soak_plan.h"
#include "common/input_records.h"
#include "common/macro_codes.h"
#include "engine/core/engine.h"
#include "engine/core/script_runner.h"
#include "platform/fake/fake_desktop.h"
#include "tests/platform/x11/engine_block.h"

#include <atomic>
#include <map>
#include <mutex>

namespace {

using namespace quillet;
using namespace quillet::soak;

constexpr uint32_t kScanK = 0x25;
constexpr uint32_t kScanL = 0x26;
constexpr uint32_t kScanF9 = 0x43;
constexpr uint32_t kVkF9 = 0x78;
constexpr uint32_t kScanA = 0x1e;
constexpr uint32_t kVkA = 0x41;

// The soak binds no script.
class NoScripts : public engine::ScriptRunner {
public:
    int run(const char*) override { return 0; }
    void interrupt() override {}
};

// What the engine typed: macros by their keys' presses, and the keys it still holds.
class Injected {
public:
    void note(const platform::InjectedInput& input) {
        if (input.kind != platform::InjectedInput::Kind::key) {
            return;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        const bool up = input.release;
        held_[input.scan] += up ? -1 : 1;
        if (!up && (input.scan == kScanK || input.scan == kScanL)) {
            ++played_;
        }
    }
    long played() const { return played_.load(); }
    std::vector<std::string> held() const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> names;
        for (const auto& [scan, downs] : held_) {
            if (downs != 0) {
                names.push_back("scan " + std::to_string(scan));
            }
        }
        return names;
    }

private:
    mutable std::mutex mutex_;
    std::map<uint32_t, int> held_;
    std::atomic<long> played_{0};
};

std::optional<platform::Verdict> feed(platform::FakeDesktop& desktop, std::size_t input, bool press) {
    const MouseAction button_action = press ? MouseAction::press : MouseAction::release;
    const KeyAction key_action = press ? KeyAction::press : KeyAction::release;
    switch (input) {
    case 0:
        return desktop.hooks.feed_mouse({button_action, MouseButton::x1});
    case 1:
        return desktop.hooks.feed_mouse({button_action, MouseButton::left});
    case 2:
        return desktop.hooks.feed_keyboard({key_action, kVkF9, kScanF9});
    default:
        return desktop.hooks.feed_keyboard({key_action, kVkA, kScanA});
    }
}

} // namespace

int main(int argc, char** argv) {
    const Options options = read_options(argc, argv, 1);
    Tally tally;
    tally.passed = 0;
    tally.host_kb_start = resident_kb();
    tally.window_kb_start = options.window_pid != 0 ? resident_kb(options.window_pid) : -1;

    platform::FakeDesktop desktop(platform::FakeClock::Kind::real_time);
    Injected injected;
    desktop.output.set_observer([&injected](const platform::InjectedInput& input) { injected.note(input); });
    desktop.foreground.set_foreground(1, u"/usr/bin/notes");
    test::EngineBlock block;
    for (const auto& [exe, scan] : {std::pair<std::u16string, uint32_t>{u"", kScanK}, {u"game", kScanL}}) {
        profile_node* profile = block.add_profile(exe, exe.empty());
        block.bind_macro(profile, kXButton1, {scan, scan | kKeyUpBit});
        block.bind_macro(profile, kScanF9, {scan, scan | kKeyUpBit});
    }
    NoScripts scripts;
    engine::Engine engine(desktop.desktop(), scripts);
    engine.start(block.first());

    SoakPlan plan(std::chrono::seconds(options.seconds), false);
    const auto started = Clock::now();
    bool in_game = false;
    auto next_forgetting = Clock::now();
    const auto handle = [&](std::size_t input, bool press) {
        ++tally.sent;
        if (press && kInputs[input].bound) {
            ++tally.expected;
        }
        const auto verdict = feed(desktop, input, press);
        if (!verdict) {
            return;
        }
        ++tally.seen;
        if (*verdict == platform::Verdict::pass) {
            ++tally.passed;
        }
    };
    while (plan.running()) {
        const PlannedStep step = plan.next();
        switch (step.step) {
        case Step::press:
        case Step::release:
            handle(step.input, step.step == Step::press);
            break;
        case Step::switch_profile:
            in_game = !in_game;
            desktop.foreground.set_foreground(in_game ? 2 : 1, in_game ? u"/opt/game" : u"/usr/bin/notes");
            ++tally.switches;
            break;
        case Step::restart_engine:
            // A stop ends a macro that plays: the soak lets each end first, as a user's stop rarely meets one.
            settle([&] { return injected.played() == tally.expected; });
            engine.stop();
            engine.start(block.first());
            ++tally.restarts;
            break;
        case Step::replug:
            break;
        case Step::pause:
            std::this_thread::sleep_for(step.pause);
            // The fakes record every call; forgotten each second, they do not count as the engine's memory.
            if (Clock::now() >= next_forgetting) {
                desktop.clear_records();
                next_forgetting = Clock::now() + std::chrono::seconds(1);
            }
            break;
        }
    }
    for (const std::size_t input : plan.held()) {
        handle(input, false);
    }
    settle([&] { return injected.played() >= tally.expected; });
    engine.stop();
    tally.played = injected.played();
    tally.held_at_end = injected.held();
    tally.host_kb_end = resident_kb();
    tally.window_kb_end = options.window_pid != 0 ? resident_kb(options.window_pid) : -1;
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return report("fake desktop", "answered by the hooks", seconds, tally) || !options.strict ? 0 : 1;
}
