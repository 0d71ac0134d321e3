/*
 * Leads from the active window to its process and on to the path of its executable, each step a
 * separate call whose result feeds the next. The windows and process ids come from the X server,
 * the path from /proc. A step that finds nothing returns None, 0 or an empty string, and the next
 * one accepts that and returns its own empty result.
 */
#include "platform/x11/foreground_query.h"

#include <X11/Xatom.h>
#include <X11/extensions/XRes.h>

#include <climits>
#include <unistd.h>

namespace quillet::platform::x11 {
namespace {

// One 32-bit item of a window property, read as the given type.
bool read_cardinal_property(Display* display, Window window, const char* name, Atom type, unsigned long& value) {
    // Does not create the atom: if no client has ever interned the name, no window can carry the
    // property.
    const Atom property = XInternAtom(display, name, True);
    if (property == None) {
        return false;
    }
    Atom actual_type = None;
    int actual_format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, property, 0, 1, False, type, &actual_type, &actual_format,
                                          &items, &remaining, &data);
    // A window without the property still gives Success, but with type None, so the type has to be
    // compared as well.
    const bool ok = status == Success && actual_type == type && actual_format == 32 && items == 1 && data;
    if (ok) {
        // Xlib delivers each item of format 32 as an unsigned long, even where that is 64 bits
        // wide.
        value = *reinterpret_cast<unsigned long*>(data);
    }
    // Freed on failure too, as Xlib can return a buffer for a property that holds no items.
    if (data) {
        XFree(data);
    }
    return ok;
}

pid_t process_by_resource_extension(Display* display, Window window) {
    int event_base = 0;
    int error_base = 0;
    if (!XResQueryExtension(display, &event_base, &error_base)) {
        return 0;
    }
    XResClientIdSpec client_id;
    client_id.client = window;
    client_id.mask = XRES_CLIENT_ID_PID_MASK;
    long count = 0;
    XResClientIdValue* values = nullptr;
    if (XResQueryClientIds(display, 1, &client_id, &count, &values) != Success) {
        return 0;
    }
    pid_t pid = 0;
    // Stops at the first positive id; an entry that carries no process id yields -1 and is passed
    // over.
    for (long i = 0; i < count && pid <= 0; ++i) {
        pid = XResGetClientPid(&values[i]);
    }
    XResClientIdsDestroy(count, values);
    return pid > 0 ? pid : 0;
}

} // namespace

Window active_window(Display* display) {
    unsigned long value = 0;
    if (!read_cardinal_property(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW, value)) {
        return None;
    }
    return static_cast<Window>(value);
}

pid_t process_of_window(Display* display, Window window) {
    if (window == None) {
        return 0;
    }
    // Preferred because the server itself determines this id, while _NET_WM_PID is whatever the
    // client wrote on its window.
    if (const pid_t pid = process_by_resource_extension(display, window)) {
        return pid;
    }
    unsigned long value = 0;
    if (read_cardinal_property(display, window, "_NET_WM_PID", XA_CARDINAL, value) && value > 0) {
        return static_cast<pid_t>(value);
    }
    return 0;
}

std::string executable_of_process(pid_t pid) {
    if (pid <= 0) {
        return {};
    }
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    char buffer[PATH_MAX];
    const ssize_t length = readlink(link.c_str(), buffer, sizeof buffer);
    // readlink cuts a long path without an error and adds no terminator. A result that fills the
    // buffer may be cut, so with 4096 bytes a length of 4095 is accepted and 4096 refused.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) {
        return {};
    }
    return std::string(buffer, static_cast<std::size_t>(length));
}

} // namespace quillet::platform::x11
