#pragma once
// The executable of a process the desktop names, read from /proc/PID/exe.

#include <string>
#include <sys/types.h>

namespace quillet::platform::wayland {

// The full path of process `pid`'s executable, as its own mount namespace names it; a file replaced since the
// process started (an upgrade) keeps its path. Empty, with a debug line, for pid 0 or less, or a process gone or
// not ours to look at.
std::u16string executable_of_process(pid_t pid);

} // namespace quillet::platform::wayland
