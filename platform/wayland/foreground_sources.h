#pragma once
// The foreground source of this Linux session, chosen when the kernel-device backend starts: the facts are
// gathered from the environment and from what answers on the session bus and the compositor, the choice is logged.

#include "platform/foreground_source.h"
#include "platform/wayland/foreground_choice.h"

#include <memory>
#include <string>

namespace quillet::platform::wayland {

ForegroundFacts gather_foreground_facts();

// The Wayland source `choice` names, started, with the desktop scripts shipped in `program_folder`; null for the
// X server's active window (the X11 backend answers that) and for none, or when the source cannot start (said in a
// line: the current profile then applies).
std::unique_ptr<ForegroundSource> start_foreground_source(const ForegroundChoice& choice,
                                                          const std::string& program_folder);

// The folder of the library or program holding this code: the program folder, where the desktop scripts lie.
std::string folder_of_this_code();

struct SessionForeground {
    ForegroundChoice choice;
    // Null where the X server answers (the X11 backend's own source serves) or nothing does.
    std::unique_ptr<ForegroundSource> source;
};

// All of it at once, for the backend's start: this session's facts gathered, the source chosen and the choice
// logged, and a Wayland source started with the scripts of the program folder this code lies in. A source that
// cannot start is said in a line of its own, and the current profile then applies.
SessionForeground start_session_foreground();

// The session's source, started by the first question asked of it (start_session_foreground), so that a library
// that never asks (the recorder's) starts none: no thread, no connection, no KWin script. Until then, and where none
// serves, it names no window and never changes.
std::unique_ptr<ForegroundSource> session_foreground_on_first_use();

} // namespace quillet::platform::wayland
