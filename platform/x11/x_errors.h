#pragma once
// Protocol errors on this backend's connections (a window gone before its request arrived, a grab refused) are
// expected and must not end the process, which Xlib's default error handler would do; nor may a lost connection
// (the X server ended), which Xlib's default answers with exit() on whichever thread met it.

#include <X11/Xlib.h>

#include <atomic>

namespace quillet::platform::x11 {

// Marks a connection as ours. While any is open, process-wide handlers ignore their errors and hand every other
// connection's errors to the handlers that were there before; those are put back when the last is forgotten. When
// the connection is lost, `lost` is set and Xlib's calls on it return at once from then on.
void tolerate_errors_on(Display* display, std::atomic<bool>& lost);
void forget_connection(Display* display);

} // namespace quillet::platform::x11
