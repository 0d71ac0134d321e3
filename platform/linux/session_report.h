#pragma once
// The report of a Linux session for the program's window, from the same choices the backend makes when a library
// starts (choose_input_backend, choose_foreground_source). Pure: the facts are gathered by the caller.

#include "platform/linux/backend_choice.h"
#include "platform/session_report.h"
#include "platform/wayland/foreground_choice.h"

namespace quillet::platform::linux_desktop {

SessionReport session_report(const SessionFacts& session, const wayland::ForegroundFacts& foreground);

} // namespace quillet::platform::linux_desktop
