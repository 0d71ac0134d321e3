#include "platform/win32/win32_foreground_watch.h"

#include <windows.h>

namespace quillet::platform::win32 {
namespace {

// QueryFullProcessImageNameW takes the buffer's size in units, terminator included.
constexpr DWORD kPathUnits = 4096;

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

WindowId Win32Foreground::foreground_window() { return reinterpret_cast<WindowId>(GetForegroundWindow()); }

// The limited query right is granted also for processes of higher rights (games started as administrator), which
// a full query right is refused for.
ForegroundApplication Win32Foreground::application_of(WindowId window) {
    DWORD process_id = 0;
    GetWindowThreadProcessId(reinterpret_cast<HWND>(window), &process_id);
    if (process_id == 0) {
        return {};
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id);
    if (process == nullptr) {
        return {};
    }
    std::u16string path(kPathUnits, u'\0');
    DWORD units = kPathUnits;
    const bool named = QueryFullProcessImageNameW(process, 0, reinterpret_cast<wchar_t*>(path.data()), &units) != 0;
    CloseHandle(process);
    if (!named) {
        return {};
    }
    path.resize(units);
    return {path, {}};
}

bool Win32Foreground::watch_foreground(WakeSignal* wake) {
    if (wake != nullptr && !foreground_changes_announced()) {
        return false;
    }
    return watch_foreground_changes(wake);
}

} // namespace quillet::platform::win32
