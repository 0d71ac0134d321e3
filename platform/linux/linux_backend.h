#pragma once
// The desktop backend of a Linux session, made of the parts the session has: the input backend chosen (the
// kernel's devices or the X server), and for the kernel's devices the foreground source and clipboard of the
// session beside them (the X server's on an X11 session, wl-copy's clipboard on Wayland). `library_folder` holds
// the Wayland foreground library (the program folder, for the shipped libraries).

#include "platform/backend.h"
#include "platform/linux/backend_choice.h"

#include <memory>
#include <string>

namespace quillet::platform::linux_desktop {

std::unique_ptr<Backend> make_linux_backend(InputBackend input, const SessionFacts& facts,
                                            const std::string& library_folder);

} // namespace quillet::platform::linux_desktop
