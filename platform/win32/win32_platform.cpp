#include "platform/win32/win32_platform.h"

#include "platform/steady_clock.h"
#include "platform/win32/win32_foreground_watch.h"
#include "platform/win32/win32_hooks.h"

#include <windows.h>

#include <timeapi.h>

namespace quillet::platform {

std::unique_ptr<Platform> make_platform() { return std::make_unique<win32::Win32Platform>(); }

namespace win32 {
namespace {

// The resolution macro playback asks for, in milliseconds.
constexpr UINT kPreciseTimerMs = 1;
// QueryFullProcessImageNameW takes the buffer's size in units, terminator included.
constexpr DWORD kPathUnits = 4096;

} // namespace

Win32Platform::~Win32Platform() {
    while (precise_timing_depth_.load() > 0) {
        end_precise_timing();
    }
}

// Low-level hooks see every input of the desktop, so what the cores bind needs no announcing ahead of time.
std::intptr_t Win32Platform::install_keyboard_hook(InputSink& sink, HookScope) {
    return install_hook(HookKind::keyboard, sink);
}

std::intptr_t Win32Platform::install_mouse_hook(InputSink& sink, HookScope) {
    return install_hook(HookKind::mouse, sink);
}

bool Win32Platform::remove_keyboard_hook() { return remove_hook(HookKind::keyboard); }

bool Win32Platform::remove_mouse_hook() { return remove_hook(HookKind::mouse); }

void Win32Platform::set_bound_codes(const std::vector<uint32_t>&) {}

bool Win32Platform::key_held(uint32_t vk) {
    const auto state = static_cast<uint16_t>(GetKeyState(static_cast<int>(vk)));
    return (state >> 8) != 0;
}

uint32_t Win32Platform::scan_code_of(uint32_t vk) { return MapVirtualKeyA(vk, MAPVK_VK_TO_VSC) & 0xFFu; }

WindowId Win32Platform::foreground_window() { return reinterpret_cast<WindowId>(GetForegroundWindow()); }

// The limited query right is granted also for processes of higher rights (games started as administrator), which
// a full query right is refused for.
std::u16string Win32Platform::executable_path_of(WindowId window) {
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
    return path;
}

// Called, like the hook installs, on the thread whose message loop runs the hooks.
bool Win32Platform::watch_foreground(WakeSignal* wake) {
    if (wake != nullptr && !foreground_changes_announced()) {
        return false;
    }
    return watch_foreground_changes(wake);
}

uint64_t Win32Platform::now_ms() { return steady_now_ms(); }

bool Win32Platform::wait_until(uint64_t deadline_ms, WakeSignal& wake) {
    return wait_on_steady_clock(deadline_ms, wake);
}

void Win32Platform::begin_precise_timing() {
    if (timeBeginPeriod(kPreciseTimerMs) == TIMERR_NOERROR) {
        ++precise_timing_depth_;
    }
}

// Gives back only what was raised: one end too many must not lower a resolution another program asked for.
void Win32Platform::end_precise_timing() {
    int depth = precise_timing_depth_.load();
    while (depth > 0) {
        if (precise_timing_depth_.compare_exchange_weak(depth, depth - 1)) {
            timeEndPeriod(kPreciseTimerMs);
            return;
        }
    }
}

} // namespace win32
} // namespace quillet::platform
