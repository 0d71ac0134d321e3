#pragma once
// Holds the CLIPBOARD selection for a text: a thread with its own X connection answers every paste request until
// another program takes the selection over.

#include "platform/x11/x_connection.h"

#include <X11/Xlib.h>

#include <condition_variable>
#include <mutex>
#include <string>

namespace quillet::platform::x11 {

class ClipboardOwner {
public:
    // Connects to `display_name` (the default display when null); without a display every offer fails.
    explicit ClipboardOwner(const char* display_name);
    ~ClipboardOwner();
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;

    // Takes the selection with this text (UTF-16 in, served as UTF-8 and Latin-1); true once the server names
    // this process the owner. False at once after the display is lost.
    bool offer(const std::u16string& text);

private:
    void run();
    void take_ownership();
    void answer(const XSelectionRequestEvent& request);

    XConnection connection_;
    Display* display_ = nullptr;
    Window window_ = None;
    Atom clipboard_ = None, targets_ = None, utf8_string_ = None, text_ = None, string_ = None;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::u16string pending_;
    bool pending_offer_ = false;
    uint64_t offers_made_ = 0;
    uint64_t offers_done_ = 0;
    bool last_offer_owned_ = false;
    bool ended_ = false;

    // Owned by the thread.
    std::string utf8_;
    std::string latin1_;
    bool owning_ = false;

    ConnectionThread thread_;
};

} // namespace quillet::platform::x11
