// The engine's autostart and script-check exports, used by the program while its window is shown.

#include "common/exports.h"
#include "engine/core/script_runner.h"
#include "engine/run_entry.h"
#include "platform/autostart.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The entry alone: no connection to the desktop and no thread for what is a file or a registry value.
quillet::platform::Autostart& autostart() {
    static const std::unique_ptr<quillet::platform::Autostart> entry = quillet::platform::make_autostart();
    return *entry;
}

} // namespace

QUILLET_EXPORT int32_t QUILLET_CDECL get_run() { return quillet::engine::get_run_entry(autostart()); }

QUILLET_EXPORT int32_t QUILLET_CDECL set_run(const char* utf8_command) {
    return quillet::engine::set_run_entry(autostart(), utf8_command);
}

QUILLET_EXPORT int32_t QUILLET_CDECL check_script(const char* utf8_script) {
    // A runner of its own per call: the script dialog may start a test while an earlier one still runs.
    return quillet::engine::make_script_runner()->run(utf8_script);
}

QUILLET_EXPORT int32_t QUILLET_CDECL check_script_ex(const char* utf8_script, char* output, int32_t capacity) {
    std::string tail;
    const int32_t result = quillet::engine::make_script_runner()->test(utf8_script, tail);
    if (output != nullptr && capacity > 0) {
        std::size_t from = tail.size() > static_cast<std::size_t>(capacity - 1) ? tail.size() - (capacity - 1) : 0;
        // Never half a character at the front.
        while (from < tail.size() && (static_cast<unsigned char>(tail[from]) & 0xC0u) == 0x80u) {
            ++from;
        }
        const std::size_t length = tail.size() - from;
        std::memcpy(output, tail.data() + from, length);
        output[length] = '\0';
    }
    return result;
}
