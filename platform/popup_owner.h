#pragma once
// The program's popup windows (drop-down lists, menus, tool tips) and the taskbar. Windows keeps a shown window off
// the taskbar when it has an owner or the tool-window style; Qt gives its popups only the style, which Wine's
// taskbar does not look at, so there every open drop-down list and menu showed as a "quillet" button of its own.
// Only the Windows desktop has owners; the program uses this there alone.

#include <cstdint>

namespace quillet::platform {

// Makes the native top-level window `window` (a Windows HWND) owned by a window of the program's own that is never
// shown, made at the first call and kept to the end of the process. An owned window gets no taskbar button and
// keeps its place above other windows; it goes when its owner goes, which is never before the process ends.
void give_hidden_owner(std::uintptr_t window);

} // namespace quillet::platform
