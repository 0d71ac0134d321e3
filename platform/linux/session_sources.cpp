/*
 * Answers a foreground watch without keeping the signal, and passes clipboard text on to wl-copy.
 */
#include "platform/linux/session_sources.h"

#include "common/library_log.h"
#include "platform/wayland/wl_copy.h"

namespace quillet::platform::linux_desktop {

bool NoForeground::watch_foreground(WakeSignal* wake) {
    // Null ends a watch, so only starting one is logged.
    if (wake != nullptr) {
        log_line(LogLevel::info, "no window is named on this session; the current profile applies");
    }
    return true;
}

bool WlCopyClipboard::set_text(const std::u16string& text) { return wayland::copy_with_wl_copy(text); }

} // namespace quillet::platform::linux_desktop
