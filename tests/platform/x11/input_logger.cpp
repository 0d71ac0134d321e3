// A window that writes one line to standard output for every key, button and paste it receives, so tests can see
// what reached an application. Usage: input_logger NAME [X Y W H]. It takes the keyboard focus when it maps; on
// Ctrl+V it asks for the CLIPBOARD text and logs it.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

// Standard output to a pipe is buffered in blocks, so without the flush a test waiting for a line
// would not see it in time.
void log_line(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::string hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

// A focus request that races the window manager's mapping fails harmlessly and is repeated.
int ignore_error(Display*, XErrorEvent*) { return 0; }

} // namespace

int main(int argc, char** argv) {
    const std::string name = argc > 1 ? argv[1] : "input_logger";
    // The geometry counts only when all four numbers follow the name, which makes argc at least 6;
    // with fewer, the defaults 0, 0, 400 and 300 apply.
    const int x = argc > 5 ? std::atoi(argv[2]) : 0;
    const int y = argc > 5 ? std::atoi(argv[3]) : 0;
    const unsigned width = argc > 5 ? static_cast<unsigned>(std::atoi(argv[4])) : 400;
    const unsigned height = argc > 5 ? static_cast<unsigned>(std::atoi(argv[5])) : 300;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("input_logger: no display\n", stderr);
        return 1;
    }
    // Xlib's default handler ends the process on a protocol error, and focusing a window that is
    // not yet viewable is one.
    XSetErrorHandler(ignore_error);
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, width, height, 0, 0,
                                              WhitePixel(display, DefaultScreen(display)));
    XStoreName(display, window, name.c_str());
    XClassHint class_hint{const_cast<char*>(name.c_str()), const_cast<char*>(name.c_str())};
    XSetClassHint(display, window, &class_hint);
    // Xlib takes format 32 property data as an array of long, even where a long has 64 bits, so
    // the id must be held in one.
    const long pid = getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    // Events are selected before the window is mapped, or its MapNotify and first FocusIn could be
    // missed.
    XSelectInput(display, window,
                 KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask |
                     FocusChangeMask);
    XMapRaised(display, window);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom into = XInternAtom(display, "LOGGER_PASTE", False);
    bool announced = false;
    bool mapped = false;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    // Until the focus has come, each quiet 200 ms leads to another request. XPending goes first
    // because it sends what is buffered and finds events Xlib has already read, which poll() on
    // the socket would not show. After the announcement the loop simply blocks in XNextEvent.
    for (;;) {
        // A window manager that is still starting may miss the map request or refuse the focus; both are asked
        // again until the focus comes.
        if (!announced && XPending(display) == 0 && poll(&connection, 1, 200) == 0) {
            if (mapped) {
                XSetInputFocus(display, window, RevertToParent, CurrentTime);
            } else {
                XMapRaised(display, window);
            }
            XFlush(display);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case MapNotify:
            mapped = true;
            XSetInputFocus(display, window, RevertToParent, CurrentTime);
            break;
        case FocusIn:
            // The ready line is written for the first focus alone, so a later change of focus does
            // not repeat it. It carries the window id in hex.
            if (!announced) {
                announced = true;
                log_line("ready " + hex(static_cast<unsigned>(window)));
            }
            break;
        case KeyPress:
        case KeyRelease: {
            // Index 0 is the key's symbol without modifiers, so Ctrl+V is logged as "key press 55
            // v state 0x4" and Shift does not turn v into V.
            const KeySym sym = XLookupKeysym(&event.xkey, 0);
            const char* sym_name = XKeysymToString(sym);
            log_line(std::string(event.type == KeyPress ? "key press " : "key release ") +
                     std::to_string(event.xkey.keycode) + " " + (sym_name ? sym_name : "?") + " state " +
                     hex(event.xkey.state));
            // This just asks for the text; the owner's answer comes later as a SelectionNotify
            // event, so the key's own line is logged before the paste.
            if (event.type == KeyPress && (event.xkey.state & ControlMask) && sym == XK_v) {
                XConvertSelection(display, clipboard, utf8, into, window, event.xkey.time);
            }
            break;
        }
        case ButtonPress:
        case ButtonRelease:
            log_line(std::string(event.type == ButtonPress ? "button press " : "button release ") +
                     std::to_string(event.xbutton.button));
            break;
        case SelectionNotify: {
            std::string text;
            // No property means that the selection has no owner or that the owner could not give
            // UTF8_STRING.
            if (event.xselection.property != None) {
                Atom type = None;
                int format = 0;
                unsigned long items = 0;
                unsigned long remaining = 0;
                unsigned char* data = nullptr;
                // The length is in units of four bytes, so up to 4 MiB are read. True deletes the
                // property once it has been read to its end, so the next paste does not meet old
                // text.
                if (XGetWindowProperty(display, window, into, 0, 1 << 20, True, AnyPropertyType, &type, &format, &items,
                                       &remaining, &data) == Success &&
                    data) {
                    // UTF8_STRING data has format 8, so the item count is a count of bytes.
                    text.assign(reinterpret_cast<char*>(data), items);
                    XFree(data);
                }
                log_line("paste " + text);
            } else {
                log_line("paste refused");
            }
            break;
        }
        default:
            break;
        }
    }
}
