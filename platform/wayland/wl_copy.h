#pragma once
// The clipboard of a Wayland session, filled through wl-copy (package wl-clipboard): a client of its own that
// holds the selection until another program takes it, as no program can put text there without a window.

#include <string>

namespace quillet::platform::wayland {

// Hands `text` to wl-copy as UTF-8 on its standard input; true once wl-copy reports that it holds the selection.
// False when wl-copy is missing, fails (no Wayland server) or does not answer within a few seconds.
bool copy_with_wl_copy(const std::u16string& text);

} // namespace quillet::platform::wayland
