#include "platform/win32/win32_output.h"

#include "common/library_log.h"
#include "common/utf_text.h"
#include "platform/win32/hook_translation.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>
#include <timeapi.h>

#include <cstring>
#include <vector>

namespace quillet::platform::win32 {
namespace {

// The resolution macro playback asks for, in milliseconds.
constexpr UINT kPreciseTimerMs = 1;

struct PreparedRecords final : PreparedInput {
    std::vector<INPUT> records;
};

} // namespace

std::unique_ptr<PreparedInput> Win32Output::prepare(const std::vector<InjectedInput>& inputs) {
    auto prepared = std::make_unique<PreparedRecords>();
    prepared->records.resize(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const SendInputRecord fields = send_input_of(inputs[i]);
        INPUT& record = prepared->records[i];
        if (fields.keyboard) {
            record.type = INPUT_KEYBOARD;
            record.ki.wVk = fields.vk;
            record.ki.wScan = fields.scan;
            record.ki.dwFlags = fields.flags;
            record.ki.time = fields.time;
        } else {
            record.type = INPUT_MOUSE;
            record.mi.mouseData = static_cast<DWORD>(fields.mouse_data);
            record.mi.dwFlags = fields.flags;
            record.mi.time = fields.time;
        }
    }
    return prepared;
}

void Win32Output::send(const PreparedInput& prepared, uint32_t time) {
    std::vector<INPUT> records = static_cast<const PreparedRecords&>(prepared).records;
    if (records.empty()) {
        return;
    }
    for (INPUT& record : records) {
        (record.type == INPUT_KEYBOARD ? record.ki.time : record.mi.time) += time;
    }
    SendInput(static_cast<UINT>(records.size()), records.data(), sizeof(INPUT));
}

bool Win32Keyboard::key_held(uint32_t vk) {
    const auto state = static_cast<uint16_t>(GetKeyState(static_cast<int>(vk)));
    return (state >> 8) != 0;
}

uint32_t Win32Keyboard::scan_code_of(uint32_t vk) { return MapVirtualKeyA(vk, MAPVK_VK_TO_VSC) & 0xFFu; }

bool Win32Clipboard::set_text(const std::u16string& text) {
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

// The shell may hand the verb to extensions that need COM on the calling thread; the worker has none of its own.
void Win32ProgramStart::open(Opening what, const std::u16string& path) {
    const wchar_t* verb = what == Opening::folder ? L"explore" : L"open";
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, verb, reinterpret_cast<const wchar_t*>(path.c_str()), nullptr, nullptr, SW_SHOWNORMAL));
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
    // The shell's own failure codes are 32 and below.
    if (result <= 32) {
        log_line(LogLevel::warning, "the shell cannot %s %s (error %d)", what == Opening::folder ? "explore" : "open",
                 utf8_from_utf16(path).c_str(), static_cast<int>(result));
    }
}

Win32TimerResolution::~Win32TimerResolution() {
    while (depth_.load() > 0) {
        restore();
    }
}

void Win32TimerResolution::raise() {
    if (timeBeginPeriod(kPreciseTimerMs) == TIMERR_NOERROR) {
        ++depth_;
    }
}

// Gives back only what was raised: one restore too many must not lower a resolution another program asked for.
void Win32TimerResolution::restore() {
    int depth = depth_.load();
    while (depth > 0) {
        if (depth_.compare_exchange_weak(depth, depth - 1)) {
            timeEndPeriod(kPreciseTimerMs);
            return;
        }
    }
}

// The argument line goes to the program as the user wrote it, after the program's own path, which is quoted whole:
// a Windows path holds no quote, so that is all the program's C runtime needs to give it back as the first word.
void Win32ProgramStart::start(const std::u16string& program, const std::u16string& argument_line) {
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

} // namespace quillet::platform::win32
