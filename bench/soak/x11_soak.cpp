// The soak on an X server (run it under tests/platform/x11/with_xvfb.sh): the shipped engine in this process,
// pressed through an input device of its own as a physical mouse and keyboard would be, the foreground switched by
// the window manager between this program's window and a logging client with a profile of its own, the engine
// stopped and started again. The server's raw events tell what it got: the soak's own input, and the macros' keys.
// Usage: x11_soak ENGINE_LIBRARY INPUT_LOGGER [--seconds N] [--window-pid P] [--strict]

#include "bench/platform/engine_library.h"
#include "bench/platform/x_observer.h"
#include "bench/soak/soak_plan.h"
#include "common/macro_codes.h"
#include "tests/platform/x11/engine_block.h"
#include "tests/platform/x11/x_session.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace {

using namespace quillet;
using namespace quillet::soak;
using Kind = bench::SeenEvent::Kind;

constexpr uint32_t kScanK = 0x25;
constexpr uint32_t kScanL = 0x26;
constexpr uint32_t kScanF9 = 0x43;
// X numbers of the plan's inputs: buttons, then keycodes (scan code plus 8).
constexpr unsigned kX1 = 8;
constexpr unsigned kLeft = 1;
constexpr unsigned kF9 = kScanF9 + 8;
constexpr unsigned kA = 0x1e + 8;
constexpr unsigned kMacroKeys[] = {kScanK + 8, kScanL + 8};

bool is_button(std::size_t input) { return input < 2; }
unsigned x_number(std::size_t input) {
    const unsigned numbers[] = {kX1, kLeft, kF9, kA};
    return numbers[input];
}

// Counts what the server reported and forgets it, so a long soak keeps no log.
void count_seen(bench::XObserver& observer, Tally& tally, long& macro_presses) {
    observer.drain();
    for (const bench::SeenEvent& event : observer.log()) {
        const bool raw_button = event.kind == Kind::raw_button_press || event.kind == Kind::raw_button_release;
        const bool raw_key = event.kind == Kind::raw_key_press || event.kind == Kind::raw_key_release;
        if ((raw_button && (event.detail == kX1 || event.detail == kLeft)) ||
            (raw_key && (event.detail == kF9 || event.detail == kA))) {
            ++tally.seen;
        }
        if (event.kind == Kind::raw_key_press && (event.detail == kMacroKeys[0] || event.detail == kMacroKeys[1])) {
            ++macro_presses;
        }
    }
    observer.clear();
}

// What any master device still holds: keys of the keyboards, buttons of the pointers.
std::vector<std::string> held_on_server(Display* display) {
    std::vector<std::string> held;
    char keys[32];
    XQueryKeymap(display, keys);
    for (int code = 8; code < 256; ++code) {
        if ((keys[code / 8] >> (code % 8)) & 1) {
            held.push_back("keycode " + std::to_string(code));
        }
    }
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllMasterDevices, &count);
    for (int i = 0; i < count; ++i) {
        if (devices[i].use != XIMasterPointer) {
            continue;
        }
        Window root = 0, child = 0;
        double root_x = 0, root_y = 0, x = 0, y = 0;
        XIButtonState buttons{};
        XIModifierState modifiers{};
        XIGroupState group{};
        if (XIQueryPointer(display, devices[i].deviceid, DefaultRootWindow(display), &root, &child, &root_x, &root_y,
                           &x, &y, &buttons, &modifiers, &group)) {
            for (int button = 1; button < buttons.mask_len * 8; ++button) {
                if (XIMaskIsSet(buttons.mask, button)) {
                    held.push_back(std::string(devices[i].name) + " button " + std::to_string(button));
                }
            }
            XFree(buttons.mask);
        }
    }
    XIFreeDeviceInfo(devices);
    return held;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ENGINE_LIBRARY INPUT_LOGGER [--seconds N] [--window-pid P]\n", argv[0]);
        return 2;
    }
    const Options options = read_options(argc, argv, 3);
    Tally tally;
    tally.window_kb_start = options.window_pid != 0 ? resident_kb(options.window_pid) : -1;
    bench::EngineLibrary engine(argv[1]);
    bench::XObserver observer(600, 100, 400, 300);
    test::LoggerClient logger(argv[2], "soak_logger");
    test::PhysicalInput device;
    if (!engine.loaded() || !observer.ready() || !logger.ready() || !device.ready()) {
        std::fprintf(stderr, "needs the engine's exports, the logging client, an input device and an X display\n");
        return 1;
    }
    test::EngineBlock block;
    for (const auto& [exe, scan] : {std::pair<std::u16string, uint32_t>{u"", kScanK}, {u"input_logger", kScanL}}) {
        profile_node* profile = block.add_profile(exe, exe.empty());
        block.bind_macro(profile, kXButton1, {scan, scan | kKeyUpBit});
        block.bind_macro(profile, kScanF9, {scan, scan | kKeyUpBit});
    }
    Window front = observer.window();
    observer.activate(front);
    device.point_at(front, 200, 150);
    if (engine.start(block.first()) == 0) {
        std::fprintf(stderr, "the engine installed no mouse hook\n");
        return 1;
    }
    tally.host_kb_start = resident_kb();

    SoakPlan plan(std::chrono::seconds(options.seconds), false);
    const auto started = Clock::now();
    long macro_presses = 0;
    // Between a consumed press and its release the server gives the device to the engine alone and reports none of
    // its raw events, so the release of a consumed press is not seen; a key handed on meanwhile and let go of after
    // is heard twice, from our XTest device and from the device itself.
    tally.to_see = 0;
    tally.seen_may_repeat = true;
    std::vector<bool> consumed(kInputs.size(), false);
    const auto send = [&](std::size_t input, bool press) {
        ++tally.sent;
        if (press) {
            consumed[input] = kInputs[input].bound;
            tally.expected += consumed[input] ? 1 : 0;
        }
        tally.to_see += press || !consumed[input] ? 1 : 0;
        if (is_button(input)) {
            device.button(x_number(input), press);
        } else {
            device.key(x_number(input), press);
        }
    };
    const auto all_played = [&] {
        count_seen(observer, tally, macro_presses);
        return macro_presses >= tally.expected;
    };
    while (plan.running()) {
        const PlannedStep step = plan.next();
        switch (step.step) {
        case Step::press:
        case Step::release:
            send(step.input, step.step == Step::press);
            break;
        case Step::switch_profile:
            front = front == observer.window() ? logger.window() : observer.window();
            observer.activate(front);
            device.point_at(front, 100, 100);
            ++tally.switches;
            break;
        case Step::restart_engine:
            // A stop ends a macro that plays: the soak lets each end first, as a user's stop rarely meets one.
            settle(all_played);
            engine.stop();
            engine.start(block.first());
            ++tally.restarts;
            break;
        case Step::replug:
            break;
        case Step::pause:
            std::this_thread::sleep_for(step.pause);
            count_seen(observer, tally, macro_presses);
            logger.clear();
            break;
        }
    }
    for (const std::size_t input : plan.held()) {
        send(input, false);
    }
    settle([&] {
        count_seen(observer, tally, macro_presses);
        return macro_presses >= tally.expected && tally.seen >= tally.to_see;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    count_seen(observer, tally, macro_presses);
    tally.host_kb_end = resident_kb();
    engine.stop();
    tally.played = macro_presses;
    tally.held_at_end = held_on_server(observer.display());
    tally.window_kb_end = options.window_pid != 0 ? resident_kb(options.window_pid) : -1;
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return report("X11 (Xvfb)", "raw events of the server", seconds, tally) || !options.strict ? 0 : 1;
}
