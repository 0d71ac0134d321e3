#pragma once
// The system's word that another window came to the foreground (a WinEvent hook), passed on as a wake-up.

#include "platform/platform.h"

namespace quillet::platform::win32 {

// On the thread that installs the input hooks, whose message loop also carries these events: from now on `wake`
// is signalled whenever the foreground window changes; null ends that. False when the system refused the event
// hook (nothing is signalled then).
bool watch_foreground_changes(WakeSignal* wake);

} // namespace quillet::platform::win32
