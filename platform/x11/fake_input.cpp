/*
 * Queues key and button events on the connection in the order of the vector, so a press listed
 * before its release also reaches the server first.
 */
#include "platform/x11/fake_input.h"

#include "platform/steady_clock.h"

#include <X11/extensions/XTest.h>

namespace quillet::platform::x11 {

void send_fake_events(Display* display, InjectedLog& injected, const std::vector<FakeEvent>& events) {
    for (const FakeEvent& event : events) {
        injected.note(event, steady_now_ms());
        if (event.kind == FakeEvent::Kind::key) {
            // The last argument is a delay in milliseconds; CurrentTime is 0, so there is none.
            XTestFakeKeyEvent(display, event.detail, event.press, CurrentTime);
        } else {
            XTestFakeButtonEvent(display, event.detail, event.press, CurrentTime);
        }
    }
}

} // namespace quillet::platform::x11
