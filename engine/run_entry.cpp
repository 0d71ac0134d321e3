/*
 * Turns the autostart seam's answers into C-style numbers and the UTF-8 command into UTF-16, with
 * a null command choosing removal over writing.
 */
#include "engine/run_entry.h"

#include "common/utf_text.h"

namespace quillet::engine {

int32_t get_run_entry(platform::Autostart& autostart) { return autostart.exists() ? 1 : 0; }

int32_t set_run_entry(platform::Autostart& autostart, const char* utf8_command) {
    const bool done = utf8_command != nullptr ? autostart.write(utf16_from_utf8(utf8_command)) : autostart.remove();
    return done ? 0 : -1;
}

} // namespace quillet::engine
