#pragma once
// Sending our own input to the server through XTest, each event noted first, so that when it comes back raw it is
// told from real input.

#include "platform/x11/injected_log.h"
#include "platform/x11/input_translation.h"

#include <X11/Xlib.h>

#include <vector>

namespace quillet::platform::x11 {

// Queues the events on the connection; the caller flushes.
void send_fake_events(Display* display, InjectedLog& injected, const std::vector<FakeEvent>& events);

} // namespace quillet::platform::x11
