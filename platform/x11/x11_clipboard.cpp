/*
 * Offers text through a selection owner that the first set_text creates under the lock and later
 * calls reuse, so concurrent callers never make two.
 */
#include "platform/x11/x11_clipboard.h"

namespace quillet::platform::x11 {

X11Clipboard::X11Clipboard(const char* display_name)
    : display_name_(display_name ? std::optional<std::string>(display_name) : std::nullopt) {}

bool X11Clipboard::set_text(const std::u16string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!owner_) {
        owner_ = std::make_unique<ClipboardOwner>(display_name_ ? display_name_->c_str() : nullptr);
    }
    return owner_->offer(text);
}

} // namespace quillet::platform::x11
