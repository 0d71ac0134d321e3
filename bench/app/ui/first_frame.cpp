// Start to first frame: starts a program and tells when its window of a given title was mapped and when the first
// picture was drawn into it, both in microseconds from the moment just before the program was started. A window
// that is mapped has not been painted yet (Qt paints on the exposure that follows), so the second figure is what
// the user sees; a program that shows its window early and paints late is caught by it.
//
// Usage: first_frame TITLE PROGRAM [ARGUMENTS...]
// Prints "MAP_US FRAME_US" and ends the program (SIGTERM, then waits for it). Exit status 1, with the reason on
// standard error, when the program ends first, the window does not show within 60 seconds, or the X server has no
// DAMAGE extension. The program inherits the environment; DISPLAY names the server.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

long long micros_since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
}

std::optional<std::string> text_property(Display* display, Window window, Atom property, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long rest = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actual, &format, &count, &rest, &data) !=
            Success ||
        data == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> text;
    if (actual == type && format == 8) {
        text = std::string(reinterpret_cast<const char*>(data), count);
    }
    XFree(data);
    return text;
}

std::optional<unsigned long> window_pid(Display* display, Window window) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long rest = 0;
    unsigned char* data = nullptr;
    const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
    if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &actual, &format, &count, &rest,
                           &data) != Success ||
        data == nullptr) {
        return std::nullopt;
    }
    std::optional<unsigned long> pid;
    if (actual == XA_CARDINAL && format == 32 && count == 1) {
        pid = *reinterpret_cast<unsigned long*>(data);
    }
    XFree(data);
    return pid;
}

// Whether `window`, just mapped, is the one awaited: the started program's, with exactly that title.
bool is_awaited(Display* display, Window window, pid_t program, const std::string& title) {
    if (window_pid(display, window) != static_cast<unsigned long>(program)) {
        return false;
    }
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    std::optional<std::string> name = text_property(display, window, XInternAtom(display, "_NET_WM_NAME", False), utf8);
    if (!name) {
        name = text_property(display, window, XA_WM_NAME, XA_STRING);
    }
    return name == title;
}

void end_program(pid_t program) {
    kill(program, SIGTERM);
    waitpid(program, nullptr, 0);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: first_frame TITLE PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const std::string title = argv[1];
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "first_frame: cannot open the display\n");
        return 1;
    }
    int damage_event = 0;
    int damage_error = 0;
    if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
        std::fprintf(stderr, "first_frame: the X server has no DAMAGE extension\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    // The root's damage takes in what is drawn into every window on it, so no drawing can come before the watch.
    XSelectInput(display, root, SubstructureNotifyMask);
    XDamageCreate(display, root, XDamageReportRawRectangles);
    XSync(display, False);

    const Clock::time_point started = Clock::now();
    const pid_t program = fork();
    if (program == 0) {
        close(ConnectionNumber(display));
        execvp(argv[2], argv + 2);
        std::fprintf(stderr, "first_frame: cannot start %s: %s\n", argv[2], std::strerror(errno));
        _exit(127);
    }
    if (program < 0) {
        std::fprintf(stderr, "first_frame: fork: %s\n", std::strerror(errno));
        return 1;
    }

    Window awaited = None;
    XRectangle area{};
    long long mapped_us = 0;
    const Clock::time_point deadline = started + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
        if (waitpid(program, nullptr, WNOHANG) == program) {
            std::fprintf(stderr, "first_frame: %s ended before its window was drawn\n", argv[2]);
            return 1;
        }
        if (XPending(display) == 0) {
            pollfd ready{ConnectionNumber(display), POLLIN, 0};
            poll(&ready, 1, 10);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && awaited == None && is_awaited(display, event.xmap.window, program, title)) {
            mapped_us = micros_since(started);
            awaited = event.xmap.window;
            XWindowAttributes attributes;
            XGetWindowAttributes(display, awaited, &attributes);
            area = {static_cast<short>(attributes.x), static_cast<short>(attributes.y),
                    static_cast<unsigned short>(attributes.width), static_cast<unsigned short>(attributes.height)};
        } else if (event.type == damage_event + XDamageNotify && awaited != None) {
            const XRectangle& drawn = reinterpret_cast<XDamageNotifyEvent&>(event).area;
            const bool inside = drawn.x < area.x + area.width && area.x < drawn.x + drawn.width &&
                                drawn.y < area.y + area.height && area.y < drawn.y + drawn.height;
            if (inside) {
                std::printf("%lld %lld\n", mapped_us, micros_since(started));
                end_program(program);
                return 0;
            }
        }
    }
    std::fprintf(stderr, "first_frame: no window \"%s\" of %s was drawn within 60 s\n", title.c_str(), argv[2]);
    end_program(program);
    return 1;
}
