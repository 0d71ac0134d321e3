#include "platform/win32/win32_hooks.h"

#include "platform/win32/hook_translation.h"
#include "platform/win32/hook_watchdog_rule.h"

namespace quillet::platform::win32 {
namespace {

// How often the watchdog compares the desktop's last input with what the hooks saw.
constexpr UINT kWatchdogPeriodMs = 500;
constexpr UINT_PTR kWatchdogTimerId = 1;
constexpr wchar_t kWatchdogClass[] = L"quillet_hook_watchdog";

struct HookSlot {
    HHOOK handle = nullptr;
    InputSink* sink = nullptr;
};

// Touched only on the thread that installed the hooks: by the hook procedures, by the watchdog's timer and by
// install and remove, which the libraries call from that same thread.
struct HookState {
    HookSlot slots[2];
    DWORD last_seen_tick = 0;
    HWND watchdog_window = nullptr;
    unsigned reinstalls = 0;
};

HookState& state() {
    static HookState hooks;
    return hooks;
}

HookSlot& slot(HookKind kind) { return state().slots[static_cast<int>(kind)]; }

LRESULT CALLBACK keyboard_proc(int code, WPARAM message, LPARAM data) {
    HookState& hooks = state();
    hooks.last_seen_tick = GetTickCount();
    InputSink* sink = hooks.slots[0].sink;
    if (sink != nullptr) {
        const auto* record = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
        const std::optional<KeyEvent> event = key_event_of_hook(code, static_cast<uint32_t>(message), record->vkCode,
                                                                record->scanCode, record->flags, record->time);
        if (event && sink->on_keyboard(*event) == Verdict::consume) {
            return 1;
        }
    }
    return CallNextHookEx(nullptr, code, message, data);
}

LRESULT CALLBACK mouse_proc(int code, WPARAM message, LPARAM data) {
    HookState& hooks = state();
    hooks.last_seen_tick = GetTickCount();
    InputSink* sink = hooks.slots[1].sink;
    if (sink != nullptr) {
        const auto* record = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
        const std::optional<MouseEvent> event =
            mouse_event_of_hook(code, static_cast<uint32_t>(message), record->mouseData, record->flags, record->time);
        if (event && sink->on_mouse(*event) == Verdict::consume) {
            return 1;
        }
    }
    return CallNextHookEx(nullptr, code, message, data);
}

HHOOK set_hook(HookKind kind) {
    const int id = kind == HookKind::keyboard ? WH_KEYBOARD_LL : WH_MOUSE_LL;
    const HOOKPROC proc = kind == HookKind::keyboard ? keyboard_proc : mouse_proc;
    return SetWindowsHookExA(id, proc, GetModuleHandleA(nullptr), 0);
}

// Puts every installed hook back at the head of the chain. The fresh hook goes in before the old one goes out,
// so no input slips past in between; removing a hook Windows has already dropped simply fails.
void reinstall_hooks() {
    HookState& hooks = state();
    for (HookKind kind : {HookKind::keyboard, HookKind::mouse}) {
        HookSlot& s = slot(kind);
        if (s.handle == nullptr) {
            continue;
        }
        if (HHOOK fresh = set_hook(kind)) {
            UnhookWindowsHookEx(s.handle);
            s.handle = fresh;
        }
    }
    hooks.last_seen_tick = GetTickCount();
    ++hooks.reinstalls;
}

void check_hooks() {
    LASTINPUTINFO last_input{};
    last_input.cbSize = sizeof(last_input);
    if (!GetLastInputInfo(&last_input)) {
        return;
    }
    if (hook_looks_dropped(last_input.dwTime, state().last_seen_tick, GetTickCount())) {
        reinstall_hooks();
    }
}

LRESULT CALLBACK watchdog_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_TIMER && wparam == kWatchdogTimerId) {
        check_hooks();
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// A message-only window on the hooks' thread: its timer runs in whatever message loop that thread has (the
// program's own, or a modal dialog's), and a reinstalled hook belongs to that same thread again.
// The class is registered under this library's own module, so the engine's and the recorder's watchdogs never
// share a window procedure, and it is unregistered again with the window: a library that is unloaded and loaded
// anew must not find a class whose procedure points into its old image.
HINSTANCE this_module() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&watchdog_proc), &module);
    return module;
}

// The libraries report nothing, and hooks without a watchdog still work, so a watchdog that cannot be set up is
// simply missing.
void start_watchdog() {
    HookState& hooks = state();
    if (hooks.watchdog_window != nullptr) {
        return;
    }
    const HINSTANCE module = this_module();
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = watchdog_proc;
    window_class.hInstance = module;
    window_class.lpszClassName = kWatchdogClass;
    if (RegisterClassW(&window_class) == 0) {
        return;
    }
    hooks.watchdog_window =
        CreateWindowExW(0, kWatchdogClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, module, nullptr);
    if (hooks.watchdog_window == nullptr) {
        UnregisterClassW(kWatchdogClass, module);
        return;
    }
    SetTimer(hooks.watchdog_window, kWatchdogTimerId, kWatchdogPeriodMs, nullptr);
}

void stop_watchdog() {
    HookState& hooks = state();
    if (hooks.watchdog_window == nullptr) {
        return;
    }
    KillTimer(hooks.watchdog_window, kWatchdogTimerId);
    DestroyWindow(hooks.watchdog_window);
    hooks.watchdog_window = nullptr;
    UnregisterClassW(kWatchdogClass, this_module());
}

} // namespace

std::intptr_t install_hook(HookKind kind, InputSink& sink) {
    HookSlot& s = slot(kind);
    if (s.handle != nullptr) {
        return 0;
    }
    s.sink = &sink;
    s.handle = set_hook(kind);
    if (s.handle == nullptr) {
        s.sink = nullptr;
        return 0;
    }
    state().last_seen_tick = GetTickCount();
    start_watchdog();
    return reinterpret_cast<std::intptr_t>(s.handle);
}

bool remove_hook(HookKind kind) {
    HookSlot& s = slot(kind);
    if (s.handle == nullptr) {
        return false;
    }
    const bool removed = UnhookWindowsHookEx(s.handle) != 0;
    s.handle = nullptr;
    s.sink = nullptr;
    if (slot(HookKind::keyboard).handle == nullptr && slot(HookKind::mouse).handle == nullptr) {
        stop_watchdog();
    }
    return removed;
}

HHOOK current_hook(HookKind kind) { return slot(kind).handle; }

unsigned hook_reinstall_count() { return state().reinstalls; }

} // namespace quillet::platform::win32
