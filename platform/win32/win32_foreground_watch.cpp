#include "platform/win32/win32_foreground_watch.h"

#include <windows.h>

namespace quillet::platform::win32 {
namespace {

// Touched only on the thread that installed the event hook: by the calls below and by the event procedure, which
// an out-of-context hook runs in that thread's message loop.
struct ForegroundWatch {
    HWINEVENTHOOK hook = nullptr;
    WakeSignal* wake = nullptr;
};

ForegroundWatch& watch() {
    static ForegroundWatch state;
    return state;
}

void CALLBACK on_foreground_event(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {
    if (WakeSignal* wake = watch().wake) {
        wake->signal();
    }
}

} // namespace

bool foreground_changes_announced() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll == nullptr || GetProcAddress(ntdll, "wine_get_version") == nullptr;
}

bool watch_foreground_changes(WakeSignal* wake) {
    ForegroundWatch& state = watch();
    if (wake == nullptr) {
        if (state.hook != nullptr) {
            UnhookWinEvent(state.hook);
            state.hook = nullptr;
        }
        state.wake = nullptr;
        return true;
    }
    if (state.hook == nullptr) {
        state.hook = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, on_foreground_event, 0,
                                     0, WINEVENT_OUTOFCONTEXT);
    }
    state.wake = state.hook != nullptr ? wake : nullptr;
    return state.hook != nullptr;
}

} // namespace quillet::platform::win32
