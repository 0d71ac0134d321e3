// Press-to-action latency of the shipped engine over the kernel's input devices, next to a bare forward of the
// same kind in the same run: a press written to a test mouse, read back as the macro's key from the engine's
// shared device; an unbound press of the same mouse, read back from the twin the engine forwards it through; and a
// press written to another test mouse that a plain loop grabs, reads and writes to a device of its own, read back
// from there (and once more with the write done by a second thread, the engine's shape).
// The rounds alternate, so all meet the same machine. The engine's worker stays awake for a moment after each
// action: the bare and unbound rounds come once that moment is over (a spinning worker would slow them on a machine
// of two processors), after an untimed press that wakes the machine; the engine's press twice, first with the worker
// asleep, then right after that press's macro, when the worker is still awake; and once more after an idle gap,
// beside a bare forward after the same gap (an idle machine is slower to wake for anyone). Prints the median, the
// 90th and the 99th percentile of each, and the ratios.
// Usage: evdev_press_latency ENGINE_LIBRARY [--presses N]; needs /dev/uinput (run it in the test VM as root).

#include "bench/platform/engine_library.h"
#include "common/action_codes.h"
#include "common/macro_codes.h"
#include "tests/platform/evdev/uinput_devices.h"
#include "tests/platform/x11/engine_block.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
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

// Grabs `from`, and writes each of its frames to `to` as it reads it: the least a forwarding remapper does. With
// a hand-off, the reading thread passes each frame to a second thread that writes it, through a queue and a
// condition variable as the engine passes a press to its worker: the cost of that one step, measured apart.
class BareForward {
public:
    enum class Writer { reader, second_thread };

    BareForward(const std::string& from, TestDevice& to, Writer writer) : to_(to) {
        fd_ = open(from.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0 || ioctl(fd_, EVIOCGRAB, 1) != 0) {
            std::fprintf(stderr, "cannot grab %s\n", from.c_str());
            std::exit(1);
        }
        if (writer == Writer::second_thread) {
            writer_ = std::thread([this] { write_handed(); });
        }
        reader_ = std::thread([this, writer] { read(writer == Writer::second_thread); });
    }
    ~BareForward() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        handed_.notify_all();
        reader_.join();
        if (writer_.joinable()) {
            writer_.join();
        }
        close(fd_);
    }

private:
    void read(bool hand_off) {
        std::vector<Event> frame;
        pollfd fds{fd_, POLLIN, 0};
        while (!quitting()) {
            if (poll(&fds, 1, 50) <= 0) {
                continue;
            }
            input_event events[64];
            const ssize_t got = ::read(fd_, events, sizeof events);
            for (ssize_t i = 0; i < got / static_cast<ssize_t>(sizeof(input_event)); ++i) {
                if (events[i].type != EV_SYN || events[i].code != SYN_REPORT) {
                    frame.push_back({events[i].type, events[i].code, events[i].value});
                } else if (!hand_off) {
                    to_.send(frame);
                    frame.clear();
                } else {
                    {
                        std::lock_guard<std::mutex> lock(mutex_);
                        queue_.push_back(std::move(frame));
                    }
                    handed_.notify_all();
                    frame.clear();
                }
            }
        }
    }
    void write_handed() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!quit_) {
            handed_.wait(lock, [&] { return quit_ || !queue_.empty(); });
            while (!queue_.empty()) {
                const std::vector<Event> frame = std::move(queue_.front());
                queue_.pop_front();
                lock.unlock();
                to_.send(frame);
                lock.lock();
            }
        }
    }
    bool quitting() {
        std::lock_guard<std::mutex> lock(mutex_);
        return quit_;
    }

    TestDevice& to_;
    int fd_ = -1;
    std::mutex mutex_;
    std::condition_variable handed_;
    std::deque<std::vector<Event>> queue_;
    bool quit_ = false;
    std::thread reader_;
    std::thread writer_;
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
    std::printf("%-30s median %8.1f us   p90 %8.1f us   p99 %8.1f us   (%zu presses)\n", name, percentile(values, 0.5),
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

    // The bare paths forward a key, as the engine's path ends in one: the kernel hands keys to more of its readers
    // than buttons (the console's keyboard among them). Their devices have no middle button and no letters the
    // engine would listen to, so it leaves them alone.
    TestDevice bare_in("bench bare keys", {KEY_K}, {});
    TestDevice bare_out("bench bare forward", {KEY_K}, {});
    DeviceReader bare_read(bare_out.node());
    BareForward forward(bare_in.node(), bare_out, BareForward::Writer::reader);
    TestDevice handed_in("bench handed keys", {KEY_K}, {});
    TestDevice handed_out("bench handed forward", {KEY_K}, {});
    DeviceReader handed_read(handed_out.node());
    BareForward handed_forward(handed_in.node(), handed_out, BareForward::Writer::second_thread);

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
    const std::string twin_node = quillet::test::twin_node_of(engine_in.node());
    if (twin_node.empty()) {
        std::fprintf(stderr, "the engine made no twin of the bench mouse\n");
        return 1;
    }
    DeviceReader passed_read(twin_node);

    std::vector<double> bare;
    std::vector<double> handed;
    std::vector<double> passed;
    std::vector<double> engine;
    std::vector<double> engine_awake;
    std::vector<double> bare_after_idle;
    std::vector<double> engine_after_idle;
    constexpr auto kIdleGap = std::chrono::milliseconds(20);
    // Longer than the worker stays awake after an action.
    constexpr auto kWorkerAsleep = std::chrono::milliseconds(5);
    for (int i = 0; i < presses; ++i) {
        std::this_thread::sleep_for(kWorkerAsleep);
        // Not timed: the machine's processors wake from the sleep for it, so that the rounds after it meet them awake.
        press_to(bare_in, KEY_K, bare_read, {EV_KEY, KEY_K, 1});
        const double b = press_to(bare_in, KEY_K, bare_read, {EV_KEY, KEY_K, 1});
        const double h = press_to(handed_in, KEY_K, handed_read, {EV_KEY, KEY_K, 1});
        const double p = press_to(engine_in, BTN_LEFT, passed_read, {EV_KEY, BTN_LEFT, 1});
        const double e = press_to(engine_in, BTN_MIDDLE, engine_read, {EV_KEY, KEY_K, 1});
        const double w = press_to(engine_in, BTN_MIDDLE, engine_read, {EV_KEY, KEY_K, 1});
        std::this_thread::sleep_for(kIdleGap);
        const double bi = press_to(bare_in, KEY_K, bare_read, {EV_KEY, KEY_K, 1});
        std::this_thread::sleep_for(kIdleGap);
        const double a = press_to(engine_in, BTN_MIDDLE, engine_read, {EV_KEY, KEY_K, 1});
        if (b < 0 || h < 0 || p < 0 || e < 0 || w < 0 || bi < 0 || a < 0) {
            std::fprintf(stderr, "a press did not come through (round %d)\n", i);
            return 1;
        }
        bare.push_back(b);
        handed.push_back(h);
        passed.push_back(p);
        engine.push_back(e);
        engine_awake.push_back(w);
        bare_after_idle.push_back(bi);
        engine_after_idle.push_back(a);
    }
    engine_library.stop();
    print_row("bare forward (read, write)", bare);
    print_row("forward with a hand-off", handed);
    print_row("engine (unbound press on)", passed);
    print_row("engine (press to macro key)", engine);
    print_row("engine, worker still awake", engine_awake);
    print_row("bare forward after 20 ms idle", bare_after_idle);
    print_row("engine after 20 ms idle", engine_after_idle);
    const auto ratio = [](const char* name, const std::vector<double>& a, const std::vector<double>& b) {
        std::printf("ratio %s: median %.2f   p90 %.2f\n", name, percentile(a, 0.5) / percentile(b, 0.5),
                    percentile(a, 0.9) / percentile(b, 0.9));
    };
    ratio("engine / bare", engine, bare);
    ratio("engine, worker still awake / bare", engine_awake, bare);
    ratio("engine / bare, both after idle", engine_after_idle, bare_after_idle);
    ratio("engine / hand-off", engine, handed);
    ratio("passed on / bare", passed, bare);
    return 0;
}
