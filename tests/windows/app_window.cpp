// The application the tests type and click into: one window that covers the test desktop and writes every key
// and mouse button message it receives to a log file, one line each, so a driver script can tell what reached it.
// On Ctrl+V it also writes what it would paste: "paste " and the clipboard's text. It ends when a file named like
// its log plus ".quit" appears.
//
// Usage: quillet_app.exe LOG

#include <windows.h>

#include <windowsx.h>

#include <cstdio>
#include <string>

namespace {

constexpr UINT_PTR kQuitPollTimer = 1;
constexpr UINT kQuitPollMs = 50;

std::FILE* g_log = nullptr;
std::wstring g_quit_file;

void log_line(const char* format, unsigned a = 0, unsigned b = 0, unsigned c = 0) {
    std::fprintf(g_log, format, a, b, c);
    std::fputc('\n', g_log);
    std::fflush(g_log);
}

// Keys are logged by scan code: input sent by scan code under Wine arrives without a virtual key.
void log_key(const char* what, LPARAM lparam, WPARAM vk) {
    const unsigned scan = (static_cast<unsigned>(lparam) >> 16) & 0xFFu;
    const unsigned extended = (static_cast<unsigned>(lparam) >> 24) & 1u;
    std::fprintf(g_log, "%s scan=0x%02x ext=%u vk=0x%02x\n", what, scan, extended, static_cast<unsigned>(vk));
    std::fflush(g_log);
}

// The clipboard's text as UTF-8; the program that just filled it may still hold it open for a moment.
std::string clipboard_text(HWND window) {
    for (int attempt = 0; attempt < 50 && !OpenClipboard(window); ++attempt) {
        Sleep(10);
    }
    std::string text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
            const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
            if (size > 1) {
                text.resize(size - 1);
                WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
            }
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_KEYDOWN:
        log_key("keydown", lparam, wparam);
        if (wparam == 'V' && (GetKeyState(VK_CONTROL) & 0x8000) != 0) {
            std::fprintf(g_log, "paste %s\n", clipboard_text(window).c_str());
            std::fflush(g_log);
        }
        return 0;
    case WM_KEYUP:
        log_key("keyup", lparam, wparam);
        return 0;
    case WM_SYSKEYDOWN:
        log_key("syskeydown", lparam, wparam);
        return 0;
    case WM_SYSKEYUP:
        log_key("syskeyup", lparam, wparam);
        return 0;
    case WM_LBUTTONDOWN:
        log_line("button down left");
        return 0;
    case WM_LBUTTONUP:
        log_line("button up left");
        return 0;
    case WM_RBUTTONDOWN:
        log_line("button down right");
        return 0;
    case WM_RBUTTONUP:
        log_line("button up right");
        return 0;
    case WM_MBUTTONDOWN:
        log_line("button down middle");
        return 0;
    case WM_MBUTTONUP:
        log_line("button up middle");
        return 0;
    case WM_XBUTTONDOWN:
        log_line("button down x%u", GET_XBUTTON_WPARAM(wparam));
        return TRUE;
    case WM_XBUTTONUP:
        log_line("button up x%u", GET_XBUTTON_WPARAM(wparam));
        return TRUE;
    case WM_MOUSEWHEEL:
        std::fprintf(g_log, "wheel %d\n", GET_WHEEL_DELTA_WPARAM(wparam));
        std::fflush(g_log);
        return 0;
    case WM_MOUSEHWHEEL:
        std::fprintf(g_log, "hwheel %d\n", GET_WHEEL_DELTA_WPARAM(wparam));
        std::fflush(g_log);
        return 0;
    case WM_TIMER:
        if (wparam == kQuitPollTimer && GetFileAttributesW(g_quit_file.c_str()) != INVALID_FILE_ATTRIBUTES) {
            DestroyWindow(window);
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillet_app.exe LOG\n");
        return 2;
    }
    g_log = _wfopen(argv[1], L"wb");
    if (g_log == nullptr) {
        std::fprintf(stderr, "cannot write the log\n");
        return 2;
    }
    g_quit_file = std::wstring(argv[1]) + L".quit";

    const HINSTANCE module = GetModuleHandleW(nullptr);
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = module;
    window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    window_class.lpszClassName = L"quillet_test_app";
    RegisterClassW(&window_class);
    HWND window = CreateWindowExW(0, window_class.lpszClassName, argv[1], WS_POPUP | WS_VISIBLE, 0, 0,
                                  GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                  module, nullptr);
    if (window == nullptr) {
        std::fprintf(stderr, "cannot create the window\n");
        return 2;
    }
    SetForegroundWindow(window);
    SetFocus(window);
    SetTimer(window, kQuitPollTimer, kQuitPollMs, nullptr);
    log_line("ready");

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    log_line("closed");
    std::fclose(g_log);
    return 0;
}
