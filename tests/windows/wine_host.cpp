// Drives engine.dll and hooklet.dll under Wine as the program does: loads them from its own folder, resolves their
// exports by name and runs a message loop on the thread that installed the hooks. Everything it sees goes to a
// log file, one line each, for the driver script to check against what the application window received.
//
// Usage:
//   quillet_wine_host.exe engine LOG     start the engine with the test configuration until LOG.quit appears;
//                                        LOG.block makes the hook thread stop answering for a while
//   quillet_wine_host.exe gestures LOG   start the engine through start_engine_ex with a shortcut and a hold
//                                        action until LOG.quit appears; then says which keys are still down
//   quillet_wine_host.exe record LOG     take the keyboard, wait for LOG.go, then record with delays until F12,
//                                        and go on until LOG.quit appears
//   quillet_wine_host.exe autostart      round trip of the autostart entry; exit code 0 when every check held

#include "common/exports.h"
#include "common/macro_codes.h"
#include "common/shortcut.h"
#include "tests/windows/config_block.h"
#include "tests/windows/library_loader.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace quillet::wine_tests {
namespace {

constexpr UINT kPollMs = 20;
// How long the hook thread stays deaf when asked to block: well past any low-level hook time-out.
constexpr DWORD kBlockMs = 6000;
constexpr std::intptr_t kUserValue = 0x5eed;

std::FILE* g_log = nullptr;
bool g_stop_code_seen = false;

void say(const char* line) {
    std::fprintf(g_log, "%s\n", line);
    std::fflush(g_log);
}

bool file_exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Pumps messages until `quit_file` appears. `on_poll` runs every poll period on this thread.
template <typename OnPoll>
void run_until(const std::wstring& quit_file, OnPoll on_poll) {
    const UINT_PTR timer = SetTimer(nullptr, 0, kPollMs, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.hwnd == nullptr && message.message == WM_TIMER && message.wParam == timer) {
            if (file_exists(quit_file)) {
                break;
            }
            on_poll();
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    KillTimer(nullptr, timer);
}

// Buttons of the standard profile and what they do; the application B profile rebinds the middle button.
void build_test_config(TestConfig& config) {
    profile_node* standard = config.add_profile(u"", true);
    // Middle button: the keys a and b by scan code.
    config.bind_macro(standard, kMiddleButton, {0x1E, 0x100001E, 0x30, 0x1000030});
    // X button 1: the key x.
    config.bind_macro(standard, kXButton1, {0x2D, 0x100002D});
    // X button 2: a paste of a text with non-ASCII letters.
    config.bind_paste(standard, kXButton2, u"quillet вставка 1");
    // Wheel forward: Ctrl+C with Left Ctrl held across a pause; Ctrl must come up at the end.
    config.bind_macro(standard, kWheelForward, {0x1002E, pause_ms(100), 0x101002E});
    // Keys: F9 plays q; Left Ctrl+F11 plays w, while F11 alone stays F11.
    config.bind_macro(standard, 0x43, {0x10, 0x1000010});
    config.bind_macro(standard, kLeftCtrlBit | 0x57, {0x11, 0x1000011});

    profile_node* app_b = config.add_profile(u"QUILLET_APP_B.EXE", false);
    // Middle button in application B: the key n.
    config.bind_macro(app_b, kMiddleButton, {0x31, 0x1000031});

    profile_node* app_c = config.add_profile(u"ПРИЛОЖЕНИЕ_C.EXE", false);
    // Middle button in the application with the Cyrillic name: the key m.
    config.bind_macro(app_c, kMiddleButton, {0x32, 0x1000032});
}

int run_engine(const std::wstring& log) {
    LoadedLibrary engine(L"engine.dll");
    auto start_engine = engine.resolve<StartEngineFn>("start_engine");
    auto stop_engine = engine.resolve<StopEngineFn>("stop_engine");
    if (start_engine == nullptr || stop_engine == nullptr) {
        say("error: engine.dll or its exports are missing");
        return 1;
    }
    TestConfig config;
    build_test_config(config);
    const int32_t mouse_hook = start_engine(config.first());
    std::fprintf(g_log, "started %s\n", mouse_hook != 0 && mouse_hook != 1 ? "with hooks" : "without a mouse hook");
    std::fflush(g_log);
    const std::wstring block_file = log + L".block";
    run_until(log + L".quit", [&] {
        if (file_exists(block_file)) {
            DeleteFileW(block_file.c_str());
            say("blocking");
            Sleep(kBlockMs);
            say("unblocked");
        }
    });
    const DWORD before = GetTickCount();
    stop_engine();
    std::fprintf(g_log, "stopped in %lu ms\n", static_cast<unsigned long>(GetTickCount() - before));
    std::fflush(g_log);
    // A second stop is harmless.
    stop_engine();
    say("stopped again");
    return 0;
}

// The middle button sends Ctrl+Shift+T; X button 1 plays x on a click and c when held for 300 ms.
int run_gestures(const std::wstring& log) {
    LoadedLibrary engine(L"engine.dll");
    auto start_engine_ex = engine.resolve<StartEngineExFn>("start_engine_ex");
    auto stop_engine = engine.resolve<StopEngineFn>("stop_engine");
    if (start_engine_ex == nullptr || stop_engine == nullptr) {
        say("error: engine.dll or its exports are missing");
        return 1;
    }
    TestConfig config;
    profile_node* standard = config.add_profile(u"", true);
    const uint32_t keys = 0x14 | kLeftCtrlBit | kLeftShiftBit;
    config.bind_macro(standard, kMiddleButton, {shortcut_steps(keys)[0], shortcut_steps(keys)[1]});
    config.bind_macro(standard, kXButton1, {0x2D, 0x100002D});
    binding_node* hold = config.bind_macro(standard, kXButton1, {0x2E, 0x100002E});
    binding_extra extra{nullptr, hold, QUILLET_GESTURE_HOLD, -1};
    const engine_extension extension{sizeof(engine_extension), 300, 250, 0, &extra, nullptr, nullptr};
    const int32_t mouse_hook = start_engine_ex(config.first(), &extension);
    std::fprintf(g_log, "started %s\n", mouse_hook != 0 && mouse_hook != 1 ? "with hooks" : "without a mouse hook");
    std::fflush(g_log);
    run_until(log + L".quit", [] {});
    stop_engine();
    std::string held;
    for (const int vk :
         {VK_LCONTROL, VK_RCONTROL, VK_LSHIFT, VK_RSHIFT, VK_LMENU, VK_RMENU, int{'T'}, int{'X'}, int{'C'}}) {
        if ((GetAsyncKeyState(vk) & 0x8000) != 0) {
            held += " " + std::to_string(vk);
        }
    }
    std::fprintf(g_log, "stopped, held:%s\n", held.empty() ? " none" : held.c_str());
    std::fflush(g_log);
    return 0;
}

void __cdecl record_callback(int32_t code, std::intptr_t user_value) {
    std::fprintf(g_log, "code 0x%08x%s\n", static_cast<unsigned>(code), user_value == kUserValue ? "" : " bad-user");
    std::fflush(g_log);
    if (code == 0) {
        g_stop_code_seen = true;
    }
}

int run_recorder(const std::wstring& log) {
    LoadedLibrary hooklet(L"hooklet.dll");
    auto set_hook = hooklet.resolve<SetHookFn>("set_hook");
    auto remove_hook = hooklet.resolve<RemoveHookFn>("remove_hook");
    if (set_hook == nullptr || remove_hook == nullptr) {
        say("error: hooklet.dll or its exports are missing");
        return 1;
    }
    // The recording starts from a window of this thread that has the keyboard, as the recording dialog does, so
    // a modifier held before the start is in this thread's key state and seeds the recording. The window is
    // small: the pointer stays over the application window behind it.
    HWND window = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"quillet recorder", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(window);
    SetFocus(window);
    say("waiting");
    run_until(log + L".go", [] {});
    const std::intptr_t mouse_hook = set_hook(1, record_callback, kUserValue);
    say(mouse_hook != 0 ? "recording" : "error: no mouse hook");
    // The recording dialog calls remove_hook again after the stop code, outside the hook procedure; the hooks are
    // gone by then, so it reports 0.
    bool removed = false;
    run_until(log + L".quit", [&] {
        if (g_stop_code_seen && !removed) {
            removed = true;
            std::fprintf(g_log, "remove_hook after the stop: %d\n", remove_hook());
            std::fflush(g_log);
        }
    });
    if (!removed) {
        remove_hook();
    }
    DestroyWindow(window);
    say("done");
    return 0;
}

int failures = 0;

void check(bool held, const char* what) {
    std::printf("%s: %s\n", held ? "ok" : "FAILED", what);
    failures += held ? 0 : 1;
}

std::wstring stored_run_value(bool& present, DWORD& bytes) {
    std::wstring data(4096, L'\0');
    bytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    present = RegGetValueW(HKEY_CURRENT_USER, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", L"velkor_mouse",
                           RRF_RT_REG_SZ | RRF_NOEXPAND, nullptr, data.data(), &bytes) == ERROR_SUCCESS;
    data.resize(present ? std::wcslen(data.c_str()) : 0);
    return data;
}

int run_autostart() {
    LoadedLibrary engine(L"engine.dll");
    auto get_run = engine.resolve<GetRunFn>("get_run");
    auto set_run = engine.resolve<SetRunFn>("set_run");
    auto check_script = engine.resolve<CheckScriptFn>("check_script");
    if (get_run == nullptr || set_run == nullptr || check_script == nullptr) {
        std::printf("FAILED: engine.dll or its autostart exports are missing\n");
        return 1;
    }
    set_run(nullptr);
    check(get_run() == 0, "no entry after removing it");

    const char* command = u8"\"C:\\Программы\\quillet\\quillet.exe\" /min";
    const std::wstring expected = L"\"C:\\Программы\\quillet\\quillet.exe\" /min";
    check(set_run(command) == 0, "writing a Cyrillic command succeeds");
    check(get_run() == 1, "the entry exists after writing it");
    bool present = false;
    DWORD bytes = 0;
    check(stored_run_value(present, bytes) == expected && present, "the registry holds the command as the same text");

    check(set_run(nullptr) == 0, "removing the entry succeeds");
    check(get_run() == 0, "no entry after removing it again");
    stored_run_value(present, bytes);
    check(!present, "the registry value is gone");
    check(set_run(nullptr) == -1, "removing a missing entry fails");

    check(set_run("") == 0, "an empty command is written");
    check(get_run() == 1, "an empty command counts as an entry");
    check(set_run(nullptr) == 0, "the empty entry is removed");

    // Wine here has no Python for Windows: every script reports failure instead of pretending to have run.
    check(check_script("x = 1\n") == -1, "scripts report failure without Python");
    return failures == 0 ? 0 : 1;
}

} // namespace
} // namespace quillet::wine_tests

int wmain(int argc, wchar_t** argv) {
    using namespace quillet::wine_tests;
    const std::wstring mode = argc >= 2 ? argv[1] : L"";
    if (mode == L"autostart" && argc == 2) {
        return run_autostart();
    }
    if ((mode == L"engine" || mode == L"gestures" || mode == L"record") && argc == 3) {
        g_log = _wfopen(argv[2], L"wb");
        if (g_log == nullptr) {
            std::fprintf(stderr, "cannot write the log\n");
            return 2;
        }
        const int result = mode == L"engine"     ? run_engine(argv[2])
                           : mode == L"gestures" ? run_gestures(argv[2])
                                                 : run_recorder(argv[2]);
        std::fclose(g_log);
        return result;
    }
    std::fprintf(stderr, "usage: quillet_wine_host.exe engine LOG | gestures LOG | record LOG | autostart\n");
    return 2;
}
