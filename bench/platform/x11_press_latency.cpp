// Press-to-action latency of the shipped engine on an X server: another client presses a bound middle button
// through XTest, the engine consumes it and plays a macro that types a key, and a window of this program receives
// that key. Prints the median, the 99th percentile and the worst of the presses.
// Usage: x11_press_latency ENGINE_LIBRARY [--presses N]; needs DISPLAY (run it under with_xvfb.sh).

#include "shared/action_codes.h"
#include "shared/engine_config.h"
#include "shared/macro_codes.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using StartEngine = int32_t (*)(profile_node*);
using StopEngine = void (*)();

constexpr unsigned kMiddleButton = 2;
constexpr uint32_t kScanK = 0x25;
constexpr unsigned kKeycodeK = kScanK + 8;

// Waits for the next event of a kind on the window, at most `timeout`; true when it came.
bool wait_for(Display* display, int type, unsigned keycode, Clock::time_point deadline, Clock::time_point& at) {
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (Clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == type && (type == FocusIn || event.xkey.keycode == keycode)) {
                at = Clock::now();
                return true;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        poll(&connection, 1, static_cast<int>(std::max<long>(1, left)));
    }
    return false;
}

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// A focus request made before the window manager has mapped the window fails; it is repeated.
int ignore_error(Display*, XErrorEvent*) { return 0; }

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s ENGINE_LIBRARY [--presses N]\n", argv[0]);
        return 2;
    }
    int presses = 500;
    for (int i = 2; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--presses") == 0) {
            presses = std::max(1, std::atoi(argv[i + 1]));
        }
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 1;
    }
    const auto start_engine = reinterpret_cast<StartEngine>(dlsym(library, "start_engine"));
    const auto stop_engine = reinterpret_cast<StopEngine>(dlsym(library, "stop_engine"));
    Display* client = XOpenDisplay(nullptr);
    Display* presser = XOpenDisplay(nullptr);
    if (!start_engine || !stop_engine || !client || !presser) {
        std::fprintf(stderr, "needs the engine's exports and an X display\n");
        return 1;
    }

    XSetErrorHandler(ignore_error);
    const Window window = XCreateSimpleWindow(client, DefaultRootWindow(client), 0, 0, 300, 200, 0, 0, 0);
    XSelectInput(client, window, KeyPressMask | KeyReleaseMask | FocusChangeMask);
    XMapRaised(client, window);
    Clock::time_point at;
    for (int attempt = 0; attempt < 50; ++attempt) {
        XSetInputFocus(client, window, RevertToParent, CurrentTime);
        XFlush(client);
        if (wait_for(client, FocusIn, 0, Clock::now() + std::chrono::milliseconds(100), at)) {
            break;
        }
    }

    profile_node profile{};
    profile.is_current = 1;
    binding_node binding{};
    binding.code = quillet::kMiddleButton;
    binding.action = static_cast<int32_t>(quillet::EngineAction::play_macro);
    macro_step release{nullptr, kScanK | quillet::kKeyUpBit, 0};
    macro_step press{&release, kScanK, 0};
    binding.steps = &press;
    profile.bindings = &binding;
    if (start_engine(&profile) == 0) {
        std::fprintf(stderr, "the engine installed no mouse hook\n");
        return 1;
    }
    // The engine chooses its profile and grabs the button on its own threads; a few presses not counted make
    // sure the window has the keyboard focus.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int warm_up = 0; warm_up < 5; ++warm_up) {
        XTestFakeButtonEvent(presser, kMiddleButton, True, CurrentTime);
        XTestFakeButtonEvent(presser, kMiddleButton, False, CurrentTime);
        XFlush(presser);
        wait_for(client, KeyRelease, kKeycodeK, Clock::now() + std::chrono::seconds(2), at);
    }

    std::vector<double> latencies_ms;
    int lost = 0;
    for (int i = 0; i < presses; ++i) {
        const Clock::time_point sent = Clock::now();
        XTestFakeButtonEvent(presser, kMiddleButton, True, CurrentTime);
        XTestFakeButtonEvent(presser, kMiddleButton, False, CurrentTime);
        XFlush(presser);
        const auto deadline = sent + std::chrono::seconds(2);
        if (!wait_for(client, KeyPress, kKeycodeK, deadline, at)) {
            ++lost;
            continue;
        }
        latencies_ms.push_back(std::chrono::duration<double, std::milli>(at - sent).count());
        wait_for(client, KeyRelease, kKeycodeK, deadline, at);
    }
    stop_engine();

    if (latencies_ms.empty()) {
        std::fprintf(stderr, "no press reached the window\n");
        return 1;
    }
    std::printf("x11 press-to-action latency over %zu presses (%d lost): median %.3f ms, p99 %.3f ms, max %.3f ms\n",
                latencies_ms.size(), lost, percentile(latencies_ms, 0.5), percentile(latencies_ms, 0.99),
                *std::max_element(latencies_ms.begin(), latencies_ms.end()));
    XCloseDisplay(presser);
    XCloseDisplay(client);
    return lost == 0 ? 0 : 1;
}
