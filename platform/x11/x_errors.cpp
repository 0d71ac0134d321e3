#include "platform/x11/x_errors.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace quillet::platform::x11 {
namespace {

std::mutex connections_mutex;
std::vector<Display*> connections;
XErrorHandler previous_handler = nullptr;
bool handler_installed = false;

int handle_error(Display* display, XErrorEvent* error) {
    XErrorHandler forward = nullptr;
    {
        std::lock_guard<std::mutex> lock(connections_mutex);
        if (std::find(connections.begin(), connections.end(), display) != connections.end()) {
            return 0;
        }
        forward = previous_handler;
    }
    return forward ? forward(display, error) : 0;
}

} // namespace

void tolerate_errors_on(Display* display) {
    std::lock_guard<std::mutex> lock(connections_mutex);
    if (!handler_installed) {
        previous_handler = XSetErrorHandler(handle_error);
        handler_installed = true;
    }
    connections.push_back(display);
}

void forget_connection(Display* display) {
    std::lock_guard<std::mutex> lock(connections_mutex);
    connections.erase(std::remove(connections.begin(), connections.end(), display), connections.end());
    // The library holding this handler may be unloaded next (the recorder is loaded only while recording), so
    // the handler that was there before comes back, unless someone has put another on top of ours since.
    if (connections.empty() && handler_installed) {
        const XErrorHandler current = XSetErrorHandler(previous_handler);
        if (current != handle_error) {
            XSetErrorHandler(current);
        }
        handler_installed = false;
    }
}

} // namespace quillet::platform::x11
