// Tells a driver script what the Wine desktop shows: the program's windows are drawn inside Wine's virtual
// desktop, where X tools do not see them.
//
// Usage:
//   quillet_desktop.exe windows               one line per visible top-level window: X Y WIDTH HEIGHT TITLE
//   quillet_desktop.exe wait TITLE SECONDS    until a visible top-level window has exactly that title; prints the
//                                             Unix time in microseconds it was first seen; exit code 1 on time-out
//   quillet_desktop.exe gone TITLE SECONDS    until no visible top-level window has that title; exit code 1 on
//                                             time-out

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct ShownWindow {
    RECT rect;
    std::wstring title;
};

BOOL CALLBACK collect(HWND window, LPARAM list) {
    if (!IsWindowVisible(window)) {
        return TRUE;
    }
    ShownWindow shown{};
    GetWindowRect(window, &shown.rect);
    wchar_t title[512] = {};
    GetWindowTextW(window, title, 512);
    shown.title = title;
    reinterpret_cast<std::vector<ShownWindow>*>(list)->push_back(shown);
    return TRUE;
}

std::vector<ShownWindow> shown_windows() {
    std::vector<ShownWindow> list;
    EnumWindows(collect, reinterpret_cast<LPARAM>(&list));
    return list;
}

bool shows(const std::wstring& title) {
    for (const ShownWindow& shown : shown_windows()) {
        if (shown.title == title) {
            return true;
        }
    }
    return false;
}

std::string utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
    return out;
}

// Microseconds since 1970, comparable with `date +%s%6N` on the Linux side.
long long unix_microseconds() {
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    ULARGE_INTEGER ticks;
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = now.dwHighDateTime;
    constexpr unsigned long long kUnixEpochInTicks = 116444736000000000ULL;
    return static_cast<long long>((ticks.QuadPart - kUnixEpochInTicks) / 10);
}

// Polls every 5 ms until `done` holds or `seconds` pass.
template <typename Done>
bool poll(double seconds, Done done) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
    while (!done()) {
        if (GetTickCount64() > deadline) {
            return false;
        }
        Sleep(5);
    }
    return true;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    // Lines end in "\n" alone, as the Linux side reads them.
    _setmode(_fileno(stdout), _O_BINARY);
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"windows" && argc == 2) {
        for (const ShownWindow& shown : shown_windows()) {
            std::printf("%ld %ld %ld %ld %s\n", shown.rect.left, shown.rect.top, shown.rect.right - shown.rect.left,
                        shown.rect.bottom - shown.rect.top, utf8(shown.title).c_str());
        }
        return 0;
    }
    if ((command == L"wait" || command == L"gone") && argc == 4) {
        const std::wstring title = argv[2];
        const double seconds = std::wcstod(argv[3], nullptr);
        if (command == L"gone") {
            return poll(seconds, [&] { return !shows(title); }) ? 0 : 1;
        }
        if (!poll(seconds, [&] { return shows(title); })) {
            return 1;
        }
        std::printf("%lld\n", unix_microseconds());
        return 0;
    }
    std::fprintf(stderr, "usage: quillet_desktop.exe windows | wait TITLE SECONDS | gone TITLE SECONDS\n");
    return 2;
}
