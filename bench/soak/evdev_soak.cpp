// The soak on the kernel's input devices (run it in the test VM as root, with QUILLET_INPUT_BACKEND=evdev): the
// shipped engine in this process, a test mouse and keyboard made with uinput pressed as the plan says, the mouse
// unplugged and plugged in again now and then, the current profile switched by starting the engine again with the
// other one current (no window is named without a desktop), the engine stopped and started. What passes is read from
// the devices' twins, the macros' keys from the engine's virtual device; the keys of all three are looked at in the
// end.
// Usage: evdev_soak ENGINE_LIBRARY [--seconds N] [--window-pid P] [--strict]

#include "bench/platform/engine_library.h"
#include "bench/soak/soak_plan.h"
#include "common/macro_codes.h"
#include "tests/platform/evdev/uinput_devices.h"
#include "tests/platform/x11/engine_block.h"

#include <memory>

namespace {

using namespace quillet;
using namespace quillet::soak;
using test::Event;
using test::TestDevice;

constexpr uint16_t kCodes[] = {BTN_SIDE, BTN_LEFT, KEY_F9, KEY_A};
bool is_button(std::size_t input) { return input < 2; }

// Two profiles binding the same inputs, each macro typing its own key; `current` names the one in force.
void fill_block(test::EngineBlock& block, int current) {
    const uint32_t macro_keys[] = {KEY_K, KEY_L};
    for (int i = 0; i < 2; ++i) {
        profile_node* profile = block.add_profile(i == 0 ? u"" : u"other", i == current);
        block.bind_macro(profile, kXButton1, {macro_keys[i], macro_keys[i] | kKeyUpBit});
        block.bind_macro(profile, KEY_F9, {macro_keys[i], macro_keys[i] | kKeyUpBit});
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s ENGINE_LIBRARY [--seconds N] [--window-pid P] [--strict]\n", argv[0]);
        return 2;
    }
    const Options options = read_options(argc, argv, 2);
    Tally tally;
    tally.to_see = 0;
    tally.window_kb_start = options.window_pid != 0 ? resident_kb(options.window_pid) : -1;
    bench::EngineLibrary engine(argv[1]);
    if (!engine.loaded()) {
        return 1;
    }
    int current = 0;
    auto block = std::make_unique<test::EngineBlock>();
    fill_block(*block, current);
    auto mouse = std::make_unique<TestDevice>(TestDevice::mouse("soak mouse"));
    TestDevice keyboard("soak keyboard", {KEY_A, KEY_F9}, {});
    if (engine.start(block->first()) == 0) {
        std::fprintf(stderr, "the engine did not start\n");
        return 1;
    }
    const std::string virtual_node = test::node_named("quillet virtual input");
    if (virtual_node.empty()) {
        std::fprintf(stderr, "the engine made no virtual device\n");
        return 1;
    }
    if (!mouse->wait_until_grabbed(true) || !keyboard.wait_until_grabbed(true)) {
        std::fprintf(stderr, "the engine did not take the soak's mouse and keyboard\n");
        return 1;
    }
    test::DeviceReader out(virtual_node);
    // What passes of a grabbed device goes on through its twin, which a new grab makes anew.
    std::unique_ptr<test::DeviceReader> mouse_twin;
    std::unique_ptr<test::DeviceReader> keyboard_twin;
    const auto twin_of = [](const TestDevice& device) -> std::unique_ptr<test::DeviceReader> {
        const std::string node = test::twin_node_of(device.node());
        if (node.empty()) {
            std::fprintf(stderr, "no twin of %s came\n", device.node().c_str());
            return nullptr;
        }
        return std::make_unique<test::DeviceReader>(node);
    };
    mouse_twin = twin_of(*mouse);
    keyboard_twin = twin_of(keyboard);
    tally.host_kb_start = resident_kb();

    // What the devices sent, counted as it comes and then forgotten, so a long soak keeps no log.
    const auto count = [&] {
        for (test::DeviceReader* reader : {&out, mouse_twin.get(), keyboard_twin.get()}) {
            if (reader == nullptr) {
                continue;
            }
            for (const Event& event : reader->take()) {
                if (event.type != EV_KEY) {
                    continue;
                }
                if ((event.code == BTN_LEFT || event.code == KEY_A) && event.value != 2) {
                    ++tally.seen;
                }
                if ((event.code == KEY_K || event.code == KEY_L) && event.value == 1) {
                    ++tally.played;
                }
            }
        }
    };
    // A twin goes when its grab ends, and what it had not handed to us yet with it: a stop or unplug waits for all.
    const auto all_played = [&] {
        count();
        return tally.played >= tally.expected && tally.seen >= tally.to_see;
    };
    const auto restart = [&](int in_force) {
        settle(all_played);
        engine.stop();
        current = in_force;
        block = std::make_unique<test::EngineBlock>();
        fill_block(*block, current);
        mouse_twin.reset();
        keyboard_twin.reset();
        engine.start(block->first());
        mouse->wait_until_grabbed(true);
        keyboard.wait_until_grabbed(true);
        mouse_twin = twin_of(*mouse);
        keyboard_twin = twin_of(keyboard);
    };
    SoakPlan plan(std::chrono::seconds(options.seconds), true);
    const auto started = Clock::now();
    const auto send = [&](std::size_t input, bool press) {
        ++tally.sent;
        if (kInputs[input].bound) {
            tally.expected += press ? 1 : 0;
        } else {
            ++tally.to_see;
        }
        TestDevice& device = is_button(input) ? *mouse : keyboard;
        device.send({{EV_KEY, kCodes[input], press ? 1 : 0}});
    };
    while (plan.running()) {
        const PlannedStep step = plan.next();
        switch (step.step) {
        case Step::press:
        case Step::release:
            send(step.input, step.step == Step::press);
            break;
        case Step::switch_profile:
            restart(1 - current);
            ++tally.switches;
            break;
        case Step::restart_engine:
            restart(current);
            ++tally.restarts;
            break;
        case Step::replug:
            settle(all_played);
            mouse_twin.reset();
            mouse->remove();
            mouse = std::make_unique<TestDevice>(TestDevice::mouse("soak mouse"));
            mouse->wait_until_grabbed(true);
            mouse_twin = twin_of(*mouse);
            ++tally.replugs;
            break;
        case Step::pause:
            std::this_thread::sleep_for(step.pause);
            count();
            break;
        }
    }
    for (const std::size_t input : plan.held()) {
        send(input, false);
    }
    settle([&] {
        count();
        return tally.played >= tally.expected && tally.seen >= tally.to_see;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    count();
    tally.host_kb_end = resident_kb();
    for (const auto& [name, reader] : {std::pair<const char*, test::DeviceReader*>{"quillet virtual input", &out},
                                       {"the mouse's twin", mouse_twin.get()},
                                       {"the keyboard's twin", keyboard_twin.get()}}) {
        for (const uint16_t key : reader != nullptr ? reader->keys_held() : std::vector<uint16_t>{}) {
            tally.held_at_end.push_back(std::string(name) + " key " + std::to_string(key));
        }
    }
    engine.stop();
    tally.window_kb_end = options.window_pid != 0 ? resident_kb(options.window_pid) : -1;
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return report("kernel devices (VM)", "on the twins, of the unbound inputs", seconds, tally) || !options.strict ? 0
                                                                                                                   : 1;
}
