// What the engine sends to the desktop: synthetic input, shell verbs and the clipboard.

#include "common/library_log.h"
#include "common/utf_text.h"
#include "platform/win32/win32_platform.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <cstring>

namespace quillet::platform::win32 {

void Win32Platform::inject(const InjectedInput& input) {
    INPUT record{};
    if (input.kind == InjectedInput::Kind::keyboard) {
        record.type = INPUT_KEYBOARD;
        record.ki.wVk = input.vk;
        record.ki.wScan = input.scan;
        record.ki.dwFlags = input.flags;
        record.ki.time = input.time;
    } else {
        record.type = INPUT_MOUSE;
        record.mi.mouseData = static_cast<DWORD>(input.mouse_data);
        record.mi.dwFlags = input.flags;
        record.mi.time = input.time;
    }
    SendInput(1, &record, sizeof(record));
}

// The shell may hand the verb to extensions that need COM on the calling thread; the worker has none of its own.
void Win32Platform::shell_open(const std::u16string& verb, const std::u16string& path) {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, reinterpret_cast<const wchar_t*>(verb.c_str()),
                                                                reinterpret_cast<const wchar_t*>(path.c_str()), nullptr,
                                                                nullptr, SW_SHOWNORMAL));
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
    // The shell's own failure codes are 32 and below.
    if (result <= 32) {
        log_line(LogLevel::warning, "the shell cannot %s %s (error %d)", utf8_from_utf16(verb).c_str(),
                 utf8_from_utf16(path).c_str(), static_cast<int>(result));
    }
}

// The argument line goes to the program as the user wrote it, after the program's own path, which is quoted whole:
// a Windows path holds no quote, so that is all the program's C runtime needs to give it back as the first word.
void Win32Platform::start_program(const std::u16string& program, const std::u16string& argument_line) {
    std::u16string command_line = u"\"" + program + u"\"";
    if (!argument_line.empty()) {
        command_line += u" " + argument_line;
    }
    const std::size_t separator = program.find_last_of(u"\\/");
    const std::u16string folder =
        separator == std::u16string::npos ? std::u16string() : program.substr(0, separator + 1);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(
        reinterpret_cast<const wchar_t*>(program.c_str()), reinterpret_cast<wchar_t*>(command_line.data()), nullptr,
        nullptr, FALSE, CREATE_NEW_PROCESS_GROUP | CREATE_UNICODE_ENVIRONMENT, nullptr,
        folder.empty() ? nullptr : reinterpret_cast<const wchar_t*>(folder.c_str()), &startup, &process);
    if (!started) {
        log_line(LogLevel::warning, "cannot start %s (error %lu)", utf8_from_utf16(program).c_str(),
                 static_cast<unsigned long>(GetLastError()));
        return;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

bool Win32Platform::set_clipboard_text(const std::u16string& text) {
    const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (block == nullptr) {
        return false;
    }
    void* memory = GlobalLock(block);
    if (memory == nullptr) {
        GlobalFree(block);
        return false;
    }
    std::memcpy(memory, text.c_str(), bytes);
    GlobalUnlock(block);
    if (!OpenClipboard(nullptr)) {
        GlobalFree(block);
        return false;
    }
    EmptyClipboard();
    // The clipboard owns the block only once it has taken it.
    const bool taken = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    CloseClipboard();
    if (!taken) {
        GlobalFree(block);
    }
    return taken;
}

} // namespace quillet::platform::win32
