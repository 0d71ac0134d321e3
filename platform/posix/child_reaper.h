#pragma once
// The programs this process starts are its children until they end; this waits for them, so none is left behind
// as a zombie. It waits for exactly the children it is given, never for another child of the process (a host
// program's own), on one thread that sleeps until one of them ends.

#include <sys/types.h>

namespace quillet::platform::posix {

// Reaps `child` once it has ended.
void reap_when_ended(pid_t child);

} // namespace quillet::platform::posix
