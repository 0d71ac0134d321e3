#pragma once
// The autostart entry as the program sees it: a UTF-8 command written, tested and removed through the seam.

#include "platform/autostart.h"

#include <cstdint>

namespace quillet::engine {

// 1 when the entry exists, else 0.
int32_t get_run_entry(platform::Autostart& autostart);
// Writes `utf8_command` as the entry, or removes the entry when it is null; 0 on success, -1 on any failure
// (removing a missing entry is one).
int32_t set_run_entry(platform::Autostart& autostart, const char* utf8_command);

} // namespace quillet::engine
