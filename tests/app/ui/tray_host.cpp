// The smallest notification area an X display can have: it owns the system tray selection, takes in every icon
// that asks to dock and prints each docked icon's window id, so a test can click the program's tray icon.
// tray_host: runs until killed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>

namespace {

constexpr long kRequestDock = 0;
constexpr int kIconSize = 24;

} // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "tray_host: no display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const Window tray = XCreateSimpleWindow(display, root, 0, 0, 8 * kIconSize, kIconSize, 0, 0, 0);
    XSelectInput(display, tray, SubstructureNotifyMask | StructureNotifyMask);
    XMapWindow(display, tray);

    char selection_name[32];
    std::snprintf(selection_name, sizeof selection_name, "_NET_SYSTEM_TRAY_S%d", screen);
    const Atom selection = XInternAtom(display, selection_name, False);
    const Atom opcode = XInternAtom(display, "_NET_SYSTEM_TRAY_OPCODE", False);
    const Atom manager = XInternAtom(display, "MANAGER", False);
    XSetSelectionOwner(display, selection, tray, CurrentTime);
    if (XGetSelectionOwner(display, selection) != tray) {
        std::fprintf(stderr, "tray_host: another tray owns the selection\n");
        return 1;
    }
    // Tells icons that wait for a tray that one is here now.
    XEvent announce{};
    announce.xclient.type = ClientMessage;
    announce.xclient.window = root;
    announce.xclient.message_type = manager;
    announce.xclient.format = 32;
    announce.xclient.data.l[0] = CurrentTime;
    announce.xclient.data.l[1] = static_cast<long>(selection);
    announce.xclient.data.l[2] = static_cast<long>(tray);
    XSendEvent(display, root, False, StructureNotifyMask, &announce);
    XFlush(display);
    std::printf("ready\n");
    std::fflush(stdout);

    int docked = 0;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == opcode &&
            event.xclient.data.l[1] == kRequestDock) {
            const Window icon = static_cast<Window>(event.xclient.data.l[2]);
            XReparentWindow(display, icon, tray, docked * kIconSize, 0);
            XResizeWindow(display, icon, kIconSize, kIconSize);
            XMapRaised(display, icon);
            XFlush(display);
            ++docked;
            std::printf("icon %lu\n", static_cast<unsigned long>(icon));
            std::fflush(stdout);
        }
    }
}
