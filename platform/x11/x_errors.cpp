#include "platform/x11/x_errors.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace quillet::platform::x11 {
namespace {

std::mutex connections_mutex;
std::vector<Display*> connections;
XErrorHandler previous_handler = nullptr;
XIOErrorHandler previous_io_handler = nullptr;
bool handlers_installed = false;

bool is_ours(Display* display) {
    return std::find(connections.begin(), connections.end(), display) != connections.end();
}

int handle_error(Display* display, XErrorEvent* error) {
    XErrorHandler forward = nullptr;
    {
        std::lock_guard<std::mutex> lock(connections_mutex);
        if (is_ours(display)) {
            return 0;
        }
        forward = previous_handler;
    }
    return forward ? forward(display, error) : 0;
}

// Called first when a connection is lost; Xlib's own would print a message for ours.
int handle_io_error(Display* display) {
    XIOErrorHandler forward = nullptr;
    {
        std::lock_guard<std::mutex> lock(connections_mutex);
        if (is_ours(display)) {
            return 0;
        }
        forward = previous_io_handler;
    }
    return forward ? forward(display) : 0;
}

// Called next, for ours only; returning instead of ending the process leaves the connection dead but harmless.
// Xlib takes the connection's lock for good before it calls this, expecting the process to end; the lock is given
// back, or any other thread's next call on the connection (closing it, too) would wait forever.
void note_lost(Display* display, void* lost) {
    static_cast<std::atomic<bool>*>(lost)->store(true);
    XUnlockDisplay(display);
}

} // namespace

void tolerate_errors_on(Display* display, std::atomic<bool>& lost) {
    std::lock_guard<std::mutex> lock(connections_mutex);
    if (!handlers_installed) {
        previous_handler = XSetErrorHandler(handle_error);
        previous_io_handler = XSetIOErrorHandler(handle_io_error);
        handlers_installed = true;
    }
    XSetIOErrorExitHandler(display, note_lost, &lost);
    connections.push_back(display);
}

void forget_connection(Display* display) {
    std::lock_guard<std::mutex> lock(connections_mutex);
    connections.erase(std::remove(connections.begin(), connections.end(), display), connections.end());
    // The library holding these handlers may be unloaded next (the recorder is loaded only while recording), so
    // the handlers that were there before come back, unless someone has put others on top of ours since.
    if (connections.empty() && handlers_installed) {
        const XErrorHandler current = XSetErrorHandler(previous_handler);
        if (current != handle_error) {
            XSetErrorHandler(current);
        }
        const XIOErrorHandler current_io = XSetIOErrorHandler(previous_io_handler);
        if (current_io != handle_io_error) {
            XSetIOErrorHandler(current_io);
        }
        handlers_installed = false;
    }
}

} // namespace quillet::platform::x11
