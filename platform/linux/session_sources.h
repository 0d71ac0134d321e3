#pragma once
// What a session gives the kernel-device backend besides input where no X server answers: no window named in front
// (no common Wayland interface names one), and the clipboard through wl-copy on Wayland or none at all.

#include "platform/clipboard.h"
#include "platform/foreground_source.h"

namespace quillet::platform::linux_desktop {

// Names no window, so the foreground never changes: there is nothing to announce and nothing for the idle worker
// to look for, and it may sleep. The current profile applies.
class NoForeground final : public ForegroundSource {
public:
    WindowId foreground_window() override { return kNoWindow; }
    ForegroundApplication application_of(WindowId) override { return {}; }
    bool watch_foreground(WakeSignal* wake) override;
};

class WlCopyClipboard final : public Clipboard {
public:
    bool set_text(const std::u16string& text) override;
};

// A session with neither an X server nor a Wayland compositor takes no text.
class NoClipboard final : public Clipboard {
public:
    bool set_text(const std::u16string&) override { return false; }
};

} // namespace quillet::platform::linux_desktop
