#pragma once
// The desktop's clipboard, filled for a paste.

#include <string>

namespace quillet::platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Puts the text on the clipboard; false when the desktop did not take it (a paste then sends nothing, since it
    // would paste whatever was there before).
    virtual bool set_text(const std::u16string& text) = 0;
};

} // namespace quillet::platform
