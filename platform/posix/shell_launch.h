#pragma once
// Opening a path the way the desktop's shell would, without a shell: the path is never parsed as a command line.

#include "platform/program_start.h"

#include <string>
#include <vector>

namespace quillet::platform::posix {

// The program and arguments that open `path`; empty for an empty path. An executable file opened as a file runs
// itself; anything else goes to the desktop's opener.
std::vector<std::string> open_command(Opening what, const std::string& path);

// Starts a program detached from this process: in a session of its own, reaped here once it ends. False when it
// could not be started, which is logged with the reason.
bool spawn_detached(const std::vector<std::string>& argv);

// What a button starts on a freedesktop session.
class ShellProgramStart final : public ProgramStart {
public:
    void open(Opening what, const std::u16string& path) override;
};

} // namespace quillet::platform::posix
