#pragma once
// Opening a path the way the desktop's shell would, without a shell: the path is never parsed as a command line.

#include <string>
#include <vector>

namespace quillet::platform::x11 {

// The program and arguments that open `path` with `verb` ("open" or "explore"); empty for another verb or an
// empty path. An executable file runs itself; anything else goes to the desktop's opener.
std::vector<std::string> open_command(const std::string& verb, const std::string& path);

// Starts a program detached from this process: in a session of its own, reaped here once it ends. False when it
// could not be started, which is logged with the reason.
bool spawn_detached(const std::vector<std::string>& argv);

} // namespace quillet::platform::x11
