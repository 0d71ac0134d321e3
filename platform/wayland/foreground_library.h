#pragma once
// The Wayland foreground sources as a shared library of their own (in the program folder beside the engine), so
// that what they need, libsystemd for the session bus and libwayland-client for the compositor, is loaded only on a
// Wayland session: the kernel-device backend dlopen()s it at the first question asked of the foreground there. Its
// one export starts the session's source as start_session_foreground does (the facts gathered, the choice made and
// logged, the desktop scripts of the library's own folder).

#include "platform/foreground_source.h"

namespace quillet::platform::wayland {

inline constexpr char kForegroundLibraryFile[] = "libwayland_foreground.so";
inline constexpr char kStartForegroundExport[] = "quillet_start_session_foreground";

// The source started, for the caller to delete; null where the X server answers, none serves or the source could
// not start (each said in a line). The library must stay loaded while the source lives.
using StartSessionForegroundFn = ForegroundSource* (*)();

} // namespace quillet::platform::wayland
