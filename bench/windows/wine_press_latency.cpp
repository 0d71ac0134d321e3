// Press-to-first-injection through engine.dll and the Windows backend, as a user meets it: a real key press reaches
// the engine's hook, is queued, and the worker injects the first key of its macro. A low-level hook of this
// program, installed after the engine's and so called before it, stamps both events on one clock.
//
// Usage: quillet_latency_host.exe LOG   runs until LOG.quit appears, then writes the figures to LOG

#include "common/exports.h"
#include "tests/windows/config_block.h"
#include "tests/windows/library_loader.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr DWORD kTriggerScan = 0x43;       // F9, bound
constexpr DWORD kFirstInjectedScan = 0x10; // q, the macro's first key
constexpr UINT kPollMs = 20;

LARGE_INTEGER g_frequency;
LONGLONG g_pressed_at = 0;
std::vector<double> g_samples;

LONGLONG now_ticks() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

LRESULT CALLBACK stamp_proc(int code, WPARAM message, LPARAM data) {
    const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
    if (code == HC_ACTION && message == WM_KEYDOWN) {
        const bool injected = (event->flags & LLKHF_INJECTED) != 0;
        const DWORD scan = event->scanCode & 0xFFu;
        if (!injected && scan == kTriggerScan) {
            g_pressed_at = now_ticks();
        } else if (injected && scan == kFirstInjectedScan && g_pressed_at != 0) {
            g_samples.push_back(static_cast<double>(now_ticks() - g_pressed_at) * 1e6 /
                                static_cast<double>(g_frequency.QuadPart));
            g_pressed_at = 0;
        }
    }
    return CallNextHookEx(nullptr, code, message, data);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    using namespace quillet::wine_tests;
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillet_latency_host.exe LOG\n");
        return 2;
    }
    std::FILE* log = _wfopen(argv[1], L"wb");
    if (log == nullptr) {
        return 2;
    }
    QueryPerformanceFrequency(&g_frequency);
    LoadedLibrary engine(L"engine.dll");
    auto start_engine = engine.resolve<quillet::StartEngineFn>("start_engine");
    auto stop_engine = engine.resolve<quillet::StopEngineFn>("stop_engine");
    if (start_engine == nullptr || stop_engine == nullptr) {
        std::fprintf(log, "error: engine.dll or its exports are missing\n");
        return 1;
    }
    TestConfig config;
    config.bind_macro(config.add_profile(u"", true), kTriggerScan,
                      {kFirstInjectedScan, 0x1000000u | kFirstInjectedScan});
    start_engine(config.first());
    HHOOK stamp = SetWindowsHookExW(WH_KEYBOARD_LL, stamp_proc, GetModuleHandleW(nullptr), 0);
    std::fprintf(log, stamp != nullptr ? "ready\n" : "error: no hook of our own\n");
    std::fflush(log);

    const std::wstring quit_file = std::wstring(argv[1]) + L".quit";
    const UINT_PTR timer = SetTimer(nullptr, 0, kPollMs, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.hwnd == nullptr && message.message == WM_TIMER && message.wParam == timer &&
            GetFileAttributesW(quit_file.c_str()) != INVALID_FILE_ATTRIBUTES) {
            break;
        }
        DispatchMessageW(&message);
    }
    KillTimer(nullptr, timer);
    UnhookWindowsHookEx(stamp);
    stop_engine();

    if (g_samples.empty()) {
        std::fprintf(log, "error: no press reached its macro\n");
        return 1;
    }
    std::sort(g_samples.begin(), g_samples.end());
    const auto at = [](double q) { return g_samples[static_cast<std::size_t>(q * (g_samples.size() - 1))]; };
    std::fprintf(log, "press to first injected key: median %.0f us, p99 %.0f us, max %.0f us (%zu presses)\n", at(0.5),
                 at(0.99), g_samples.back(), g_samples.size());
    std::fclose(log);
    return 0;
}
