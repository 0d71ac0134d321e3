#include "platform/x11/x_errors.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace quillet::platform::x11 {
namespace {

std::mutex connections_mutex;
std::vector<Display*> connections;
XErrorHandler previous_handler = nullptr;
std::once_flag handler_installed;

int handle_error(Display* display, XErrorEvent* error) {
    {
        std::lock_guard<std::mutex> lock(connections_mutex);
        if (std::find(connections.begin(), connections.end(), display) != connections.end()) {
            return 0;
        }
    }
    return previous_handler ? previous_handler(display, error) : 0;
}

} // namespace

void tolerate_errors_on(Display* display) {
    std::call_once(handler_installed, [] { previous_handler = XSetErrorHandler(handle_error); });
    std::lock_guard<std::mutex> lock(connections_mutex);
    connections.push_back(display);
}

void forget_connection(Display* display) {
    std::lock_guard<std::mutex> lock(connections_mutex);
    connections.erase(std::remove(connections.begin(), connections.end(), display), connections.end());
}

} // namespace quillet::platform::x11
