#pragma once
// Opening a path the way the desktop's shell would, without a shell: the path is never parsed as a command line.

#include "platform/program_start.h"

#include <string>
#include <vector>

namespace quillet::platform::posix {

// The program and arguments that open `path`; empty for an empty path. An executable file opened as a file runs
// itself; anything else goes to the desktop's opener.
std::vector<std::string> open_command(Opening what, const std::string& path);

// The program and its arguments for a program started with an argument line (platform/posix/argument_words.h);
// empty for an empty path, or for a line with a quote left open, which is logged.
std::vector<std::string> program_command(const std::string& program, const std::string& argument_line);

// The folder of a program path, where it is started; empty for a name without a folder.
std::string folder_of(const std::string& program);

// Starts a program detached from this process: in a session of its own, reaped here once it ends, in
// `working_folder` (empty: ours). False when it could not be started, which is logged with the reason.
bool spawn_detached(const std::vector<std::string>& argv, const std::string& working_folder = std::string());

// What a button starts on a freedesktop session.
class ShellProgramStart final : public ProgramStart {
public:
    void open(Opening what, const std::u16string& path) override;
    void start(const std::u16string& program, const std::u16string& argument_line) override;
};

} // namespace quillet::platform::posix
