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

struct SessionForeground {
    ForegroundChoice choice;
    // Null where the X server answers (the X11 backend's own source serves) or nothing does.
    std::unique_ptr<ForegroundSource> source;
};

// All of it at once, for the backend's start: this session's facts gathered, the source chosen and the choice
// logged, and a Wayland source started with the scripts of the folder of the library this code lies in (the
// program folder). A source that cannot start is said in a line of its own, and the current profile then applies.
SessionForeground start_session_foreground();

} // namespace quillet::platform::wayland
