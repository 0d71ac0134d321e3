#pragma once
// The foreground source of a Wayland session, from the Wayland foreground library (platform/wayland/
// foreground_library.h) in `library_folder`: loaded and started by the first question asked of it, so that a
// library that never asks (the recorder's) loads nothing, and a desktop that is not Wayland never maps libsystemd
// or libwayland-client. Until then, and where the library cannot be loaded (said in an error line) or no source
// serves, it names no window and never changes: the current profile applies.

#include "platform/foreground_source.h"

#include <memory>
#include <string>

namespace quillet::platform::linux_desktop {

std::unique_ptr<ForegroundSource> wayland_foreground_on_first_use(std::string library_folder);

} // namespace quillet::platform::linux_desktop
