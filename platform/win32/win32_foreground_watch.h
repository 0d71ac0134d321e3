#pragma once
// The system's word that another window came to the foreground (a WinEvent hook), passed on as a wake-up.

#include "platform/platform.h"

namespace quillet::platform::win32 {

// Whether the system sends event hooks a word of every foreground change. Windows does; Wine (8.0 at least) sends
// none, so there a watch would never hear of one.
bool foreground_changes_announced();

// On the thread that installs the input hooks, whose message loop also carries these events: from now on `wake`
// is signalled whenever the system reports a foreground change; null ends that. False when the system refused the
// event hook (nothing is signalled then).
bool watch_foreground_changes(WakeSignal* wake);

} // namespace quillet::platform::win32
