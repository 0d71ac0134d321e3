#pragma once
// Protocol errors on this backend's connections (a window gone before its request arrived, a grab refused) are
// expected and must not end the process, which Xlib's default error handler would do.

#include <X11/Xlib.h>

namespace quillet::platform::x11 {

// Marks a connection as ours. While any is open, a process-wide handler ignores their errors and hands every other
// connection's errors to the handler that was there before; that one is put back when the last is forgotten.
void tolerate_errors_on(Display* display);
void forget_connection(Display* display);

} // namespace quillet::platform::x11
