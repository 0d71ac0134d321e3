#pragma once
// Starting what a button names, as the desktop's shell would, never through a command line.

#include <string>

namespace quillet::platform {

// A program runs; any other file opens in the application the desktop gives it (`file`); a folder opens in the
// file manager (`folder`).
enum class Opening { file, folder };

class ProgramStart {
public:
    virtual ~ProgramStart() = default;
    // Returns once the start is under way; a start that fails is logged with the path and the reason.
    virtual void open(Opening what, const std::u16string& path) = 0;
    // Starts the program at `program` (a full path) with `argument_line` (empty for none) split as the desktop
    // splits a command line, never through a shell, in the program's own folder. As open, a failure is logged.
    virtual void start(const std::u16string& program, const std::u16string& argument_line) = 0;
};

} // namespace quillet::platform
