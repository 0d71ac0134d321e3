#pragma once
// The system's word that another window came to the foreground (a WinEvent hook), passed on as a wake-up.

#include "platform/foreground_source.h"

namespace quillet::platform::win32 {

// Whether the system sends event hooks a word of every foreground change. Windows does; Wine (8.0 at least) sends
// none, so there a watch would never hear of one.
bool foreground_changes_announced();

// On the thread that installs the input hooks, whose message loop also carries these events: from now on `wake`
// is signalled whenever the system reports a foreground change; null ends that. False when the system refused the
// event hook (nothing is signalled then).
bool watch_foreground_changes(WakeSignal* wake);

// The foreground window and the executable of its process. The watch is set up, like the hook installs, on the
// thread whose message loop runs the hooks; where the system announces no change (Wine) it is refused.
class Win32Foreground final : public ForegroundSource {
public:
    WindowId foreground_window() override;
    ForegroundApplication application_of(WindowId window) override;
    bool watch_foreground(WakeSignal* wake) override;
};

} // namespace quillet::platform::win32
