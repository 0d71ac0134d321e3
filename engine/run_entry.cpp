#include "engine/run_entry.h"

#include "shared/utf_text.h"

namespace quillet::engine {

int32_t get_run_entry(platform::Platform& platform) { return platform.autostart_exists() ? 1 : 0; }

int32_t set_run_entry(platform::Platform& platform, const char* utf8_command) {
    const bool done =
        utf8_command != nullptr ? platform.write_autostart(utf16_from_utf8(utf8_command)) : platform.remove_autostart();
    return done ? 0 : -1;
}

} // namespace quillet::engine
