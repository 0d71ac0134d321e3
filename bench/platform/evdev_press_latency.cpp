// Press-to-action latency of the shipped engine over the kernel's input devices, next to a bare forward of the
// same kind in the same run: a press written to a test mouse, read back as the macro's key from the engine's
// virtual device; and a press written to another test mouse that a plain loop grabs, reads and writes to a device
// of its own, read back from there. The rounds alternate, so both meet the same machine. Prints the median, the
// 90th and the 99th percentile of each, and their ratio.
// Usage: evdev_press_latency ENGINE_LIBRARY [--presses N]; needs /dev/uinput (run it in the test VM as root).

#include "bench/platform/engine_library.h"
#include "shared/action_codes.h"
#include "shared/macro_codes.h"
#include "tests/platform/evdev/test_devices.h"
#include "tests/platform/x11/engine_block.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using quillet::test::DeviceReader;
using quillet::test::Event;
using quillet::test::TestDevice;

// Grabs `from`, and writes each of its frames to `to` as it reads it: the least a forwarding remapper does.
class BareForward {
public:
    BareForward(const std::string& from, TestDevice& to) : to_(to) {
        fd_ = open(from.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0 || ioctl(fd_, EVIOCGRAB, 1) != 0) {
            std::fprintf(stderr, "cannot grab %s\n", from.c_str());
            std::exit(1);
        }
        thread_ = std::thread([this] { run(); });
    }
    ~BareForward() {
        quit_ = true;
        thread_.join();
        close(fd_);
    }

private:
    void run() {
        std::vector<Event> frame;
        pollfd fds{fd_, POLLIN, 0};
        while (!quit_) {
            if (poll(&fds, 1, 50) <= 0) {
                continue;
            }
            input_event events[64];
            const ssize_t got = read(fd_, events, sizeof events);
            for (ssize_t i = 0; i < got / static_cast<ssize_t>(sizeof(input_event)); ++i) {
                if (events[i].type == EV_SYN && events[i].code == SYN_REPORT) {
                    to_.send(frame);
                    frame.clear();
                } else {
                    frame.push_back({events[i].type, events[i].code, events[i].value});
                }
            }
        }
    }

    TestDevice& to_;
    int fd_ = -1;
    std::atomic<bool> quit_{false};
    std::thread thread_;
};

// Microseconds from sending `press` on `device` to reading `expected` from `out`; negative when it never came.
double press_to(TestDevice& device, uint16_t press, DeviceReader& out, const Event& expected) {
    out.drain();
    const auto sent = Clock::now();
    device.press(press);
    const bool came = out.read_until_has(expected, std::chrono::seconds(2));
    const auto got = Clock::now();
    device.release(press);
    out.read_until_has({expected.type, expected.code, 0}, std::chrono::seconds(2));
    return came ? std::chrono::duration<double, std::micro>(got - sent).count() : -1;
}

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

void print_row(const char* name, const std::vector<double>& values) {
    std::printf("%-28s median %8.1f us   p90 %8.1f us   p99 %8.1f us   (%zu presses)\n", name, percentile(values, 0.5),
                percentile(values, 0.9), percentile(values, 0.99), values.size());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: evdev_press_latency ENGINE_LIBRARY [--presses N]\n");
        return 2;
    }
    int presses = 300;
    if (argc == 4 && std::strcmp(argv[2], "--presses") == 0) {
        presses = std::atoi(argv[3]);
    }
    const quillet::bench::EngineLibrary engine_library(argv[1]);
    if (!engine_library.loaded()) {
        return 1;
    }

    // The bare path's mouse has no middle button, so the engine leaves it alone.
    TestDevice bare_in("bench bare mouse", {BTN_LEFT, BTN_SIDE}, {REL_X, REL_Y});
    TestDevice bare_out("bench bare forward", {BTN_LEFT, BTN_SIDE}, {REL_X, REL_Y});
    DeviceReader bare_read(bare_out.node());
    BareForward forward(bare_in.node(), bare_out);

    quillet::test::EngineBlock block;
    constexpr uint32_t kScanK = 0x25;
    block.bind_macro(block.add_profile(u"", true), quillet::kMiddleButton, {kScanK, kScanK | quillet::kKeyUpBit});
    if (engine_library.start(block.first()) == 0) {
        std::fprintf(stderr, "the engine did not start\n");
        return 1;
    }
    TestDevice engine_in("bench engine mouse", {BTN_LEFT, BTN_MIDDLE}, {REL_X, REL_Y});
    const std::string virtual_node = quillet::test::node_named("quillet virtual input");
    if (virtual_node.empty() || !engine_in.wait_until_grabbed(true)) {
        std::fprintf(stderr, "the engine did not take the bench mouse\n");
        return 1;
    }
    DeviceReader engine_read(virtual_node);

    std::vector<double> bare;
    std::vector<double> engine;
    for (int i = 0; i < presses; ++i) {
        const double b = press_to(bare_in, BTN_SIDE, bare_read, {EV_KEY, BTN_SIDE, 1});
        const double e = press_to(engine_in, BTN_MIDDLE, engine_read, {EV_KEY, KEY_K, 1});
        if (b < 0 || e < 0) {
            std::fprintf(stderr, "a press did not come through (round %d)\n", i);
            return 1;
        }
        bare.push_back(b);
        engine.push_back(e);
    }
    engine_library.stop();
    print_row("bare forward (read, write)", bare);
    print_row("engine (press to macro key)", engine);
    std::printf("ratio engine / bare: median %.2f   p90 %.2f\n", percentile(engine, 0.5) / percentile(bare, 0.5),
                percentile(engine, 0.9) / percentile(bare, 0.9));
    return 0;
}
