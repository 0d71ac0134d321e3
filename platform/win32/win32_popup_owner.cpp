// The hidden owner of the program's popup windows.

#include "platform/popup_owner.h"

#include "common/library_log.h"

#include <windows.h>

namespace quillet::platform {
namespace {

// A plain top-level window that is never shown: the documented way to keep an unowned window off the taskbar
// without a style the taskbar has to honour.
HWND hidden_owner() {
    static const HWND owner = [] {
        const HWND made = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                          GetModuleHandleW(nullptr), nullptr);
        if (made == nullptr) {
            log_line(LogLevel::warning, "popup windows keep no owner: CreateWindowEx failed with error %lu",
                     GetLastError());
        }
        return made;
    }();
    return owner;
}

} // namespace

void give_hidden_owner(std::uintptr_t window) {
    const HWND owner = hidden_owner();
    const auto handle = reinterpret_cast<HWND>(window);
    if (owner == nullptr || GetWindow(handle, GW_OWNER) == owner) {
        return;
    }
    // For a top-level window GWLP_HWNDPARENT is its owner, not a parent.
    SetLastError(0);
    if (SetWindowLongPtrW(handle, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner)) == 0 && GetLastError() != 0) {
        log_line(LogLevel::warning, "a popup window keeps no owner: SetWindowLongPtr failed with error %lu",
                 GetLastError());
    }
}

} // namespace quillet::platform
