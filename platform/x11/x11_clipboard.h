#pragma once
// The CLIPBOARD selection of an X11 session, held by a selection owner made at the first paste.

#include "platform/clipboard.h"
#include "platform/x11/clipboard_owner.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace quillet::platform::x11 {

class X11Clipboard final : public Clipboard {
public:
    // The display `display_name` names, the default display when null.
    explicit X11Clipboard(const char* display_name);

    bool set_text(const std::u16string& text) override;

private:
    const std::optional<std::string> display_name_;
    std::mutex mutex_;
    std::unique_ptr<ClipboardOwner> owner_;
};

} // namespace quillet::platform::x11
