#pragma once
// Protocol errors on this backend's connections (a window gone before its request arrived, a grab refused) are
// expected and must not end the process, which Xlib's default error handler would do.

#include <X11/Xlib.h>

namespace quillet::platform::x11 {

// Marks a connection as ours; the process-wide handler, installed once, then ignores its errors and hands every
// other connection's errors to the handler that was there before.
void tolerate_errors_on(Display* display);
void forget_connection(Display* display);

} // namespace quillet::platform::x11
