// The Windows backend against the real Win32 calls, run under Wine on a virtual X display.

#include "common/input_records.h"
#include "platform/autostart.h"
#include "platform/win32/win32_backend.h"
#include "platform/win32/win32_foreground_watch.h"
#include "platform/win32/win32_hooks.h"
#include "tests/platform/injected_inputs.h"
#include "tests/windows/message_pump.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cwctype>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace quillet;
using namespace quillet::platform;
using quillet::platform::test::button_input;
using quillet::platform::test::kExtended;
using quillet::platform::test::key_by_scan;
using quillet::platform::test::kUp;
using quillet::platform::test::wheel_input;
using quillet::platform::win32::current_hook;
using quillet::platform::win32::hook_reinstall_count;
using quillet::platform::win32::HookKind;
using quillet::platform::win32::Win32Backend;
using quillet::wine_tests::pump_until;

// Remembers every event and consumes it, so nothing the tests inject reaches a window.
class RecordingSink : public InputSink {
public:
    Verdict on_keyboard(const KeyEvent& event) override {
        keys.push_back(event);
        return Verdict::consume;
    }
    Verdict on_mouse(const MouseEvent& event) override {
        // Pointer moves are consumed but not stored, so `mice` counts button and wheel events
        // alone, and a stray move cannot end the wait in inject_and_wait.
        if (event.action != MouseAction::move) {
            mice.push_back(event);
        }
        return Verdict::consume;
    }
    std::vector<KeyEvent> keys;
    std::vector<MouseEvent> mice;
};

class HookedBackend : public ::testing::Test {
protected:
    // Zero means the hook was not installed. A failed assertion here skips the test body, yet
    // TearDown still runs, and it ignores what the removals return.
    void SetUp() override {
        ASSERT_NE(platform.hooks.install_keyboard_hook(sink, HookScope::all_input), 0);
        ASSERT_NE(platform.hooks.install_mouse_hook(sink, HookScope::all_input), 0);
    }
    void TearDown() override {
        platform.hooks.remove_keyboard_hook();
        platform.hooks.remove_mouse_hook();
    }
    // Injects from another thread, as the engine's worker does, and pumps until the hook has seen it: the input
    // waits for the hook's answer, which this thread gives only while it retrieves messages.
    void inject_and_wait(const InjectedInput& input) {
        // Keys and mouse events are counted together, so one helper serves both kinds. The count
        // is taken before the thread starts; anything recorded above it ends the wait.
        const std::size_t seen = sink.keys.size() + sink.mice.size();
        std::thread injector([&] { platform.output.inject(input); });
        const bool arrived = pump_until([&] { return sink.keys.size() + sink.mice.size() > seen; });
        // The join comes before the assertion because ASSERT_TRUE returns on failure: destroying a
        // thread that is still joinable ends the process, and the lambda refers to `input`, which
        // must outlive it.
        injector.join();
        ASSERT_TRUE(arrived);
    }

    // Declared before `sink`, so `sink` is destroyed first. The hooks deliver to it until TearDown
    // removes them, which therefore has to happen before the members are destroyed.
    Win32Backend platform;
    RecordingSink sink;
};

TEST_F(HookedBackend, InjectedKeysReachTheHookAsTheSystemDescribesThem) {
    struct Case {
        InjectedInput input;
        KeyAction action;
        uint32_t scan;
        bool extended;
    };
    const Case cases[] = {
        {key_by_scan(0x1E), KeyAction::press, 0x1E, false},
        {key_by_scan(0x1E, kUp), KeyAction::release, 0x1E, false},
        {key_by_scan(0x4D, kExtended), KeyAction::press, 0x4D, true},
        {key_by_scan(0x4D, kExtended | kUp), KeyAction::release, 0x4D, true},
    };
    for (const Case& c : cases) {
        inject_and_wait(c.input);
        // A failed assertion in inject_and_wait leaves only that helper, not this test, so back()
        // needs its own guard against an empty list.
        ASSERT_FALSE(sink.keys.empty());
        const KeyEvent& seen = sink.keys.back();
        EXPECT_EQ(seen.action, c.action) << std::hex << c.input.scan;
        EXPECT_EQ(seen.scan & 0xFFu, c.scan);
        EXPECT_EQ(seen.extended, c.extended) << std::hex << c.input.scan;
        EXPECT_TRUE(seen.injected) << "the engine must never match its own playback";
    }
}

TEST_F(HookedBackend, InjectedMouseInputReachesTheHookWithItsData) {
    struct Case {
        const char* name;
        InjectedInput input;
        MouseAction action;
        MouseButton button;
        int32_t wheel_delta;
    };
    // The signed wheel step and the X button number both travel in the high word of the hook's
    // mouse data, hence both directions and both buttons. A step of -120 is stored there as
    // 0xFF88, which reads as 65416 unless it is taken as a signed 16-bit value.
    const Case cases[] = {
        {"wheel forward", wheel_input(120), MouseAction::wheel, MouseButton::none, 120},
        {"wheel back", wheel_input(-120), MouseAction::wheel, MouseButton::none, -120},
        {"X1 down", button_input(MouseButton::x1), MouseAction::press, MouseButton::x1, 0},
        {"X1 up", button_input(MouseButton::x1, kUp), MouseAction::release, MouseButton::x1, 0},
        {"X2 down", button_input(MouseButton::x2), MouseAction::press, MouseButton::x2, 0},
        {"X2 up", button_input(MouseButton::x2, kUp), MouseAction::release, MouseButton::x2, 0},
        {"middle down", button_input(MouseButton::middle), MouseAction::press, MouseButton::middle, 0},
        {"middle up", button_input(MouseButton::middle, kUp), MouseAction::release, MouseButton::middle, 0},
    };
    for (const Case& c : cases) {
        inject_and_wait(c.input);
        ASSERT_FALSE(sink.mice.empty());
        const MouseEvent& seen = sink.mice.back();
        EXPECT_EQ(seen.action, c.action) << c.name;
        EXPECT_EQ(seen.button, c.button) << c.name;
        EXPECT_EQ(seen.wheel_delta, c.wheel_delta) << c.name;
        EXPECT_TRUE(seen.injected) << c.name;
    }
}

// Windows drops a hook whose thread answered too late and tells nobody. The tests drop one the same way, behind
// the backend's back, and expect the watchdog to notice the unseen input and put the hook back.
// Input that no hook sees must still go somewhere for the desktop to count it, so a window of this process has
// the keyboard, as some window always has on a real desktop.
class DroppedHook : public HookedBackend, public ::testing::WithParamInterface<HookKind> {
protected:
    void SetUp() override {
        HookedBackend::SetUp();
        window = CreateWindowExW(0, L"STATIC", L"quillet watchdog test", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        // Asks again on each poll, because the system may refuse or delay a foreground change, and
        // the messages pumped in between let the activation finish.
        ASSERT_TRUE(pump_until([this] {
            SetForegroundWindow(window);
            return GetForegroundWindow() == window;
        })) << "the test window never came to the front";
        SetFocus(window);
    }
    void TearDown() override {
        DestroyWindow(window);
        HookedBackend::TearDown();
    }
    HWND window = nullptr;
};

TEST_P(DroppedHook, WatchdogPutsItBack) {
    const HookKind kind = GetParam();
    const bool keyboard = kind == HookKind::keyboard;
    // The two inputs differ so that they can be told apart: the last checks look for a release or
    // for -120, and the first input, a press or 120, cannot pass for the one sent after the hook
    // is back.
    const InjectedInput unseen = keyboard ? key_by_scan(0x1E) : wheel_input(120);
    const InjectedInput seen_again = keyboard ? key_by_scan(0x1E, kUp) : wheel_input(-120);

    const HHOOK original = current_hook(kind);
    const unsigned reinstalls = hook_reinstall_count();
    ASSERT_TRUE(UnhookWindowsHookEx(original));

    std::thread injector([&] { platform.output.inject(unseen); });
    // Compared with the count read before the unhooking, not with zero, since earlier tests in
    // this process may have raised it.
    const bool noticed = pump_until([&] { return hook_reinstall_count() > reinstalls; });
    injector.join();
    ASSERT_TRUE(noticed) << "the watchdog never noticed the dropped hook";
    EXPECT_NE(current_hook(kind), original);

    // inject_and_wait is satisfied by growth of either list. Separate counts show that the event
    // came in through the hook of the kind that was dropped.
    const std::size_t keys = sink.keys.size();
    const std::size_t mice = sink.mice.size();
    inject_and_wait(seen_again);
    if (keyboard) {
        ASSERT_GT(sink.keys.size(), keys);
        EXPECT_EQ(sink.keys.back().action, KeyAction::release);
    } else {
        ASSERT_GT(sink.mice.size(), mice);
        EXPECT_EQ(sink.mice.back().wheel_delta, -120);
    }
}

INSTANTIATE_TEST_SUITE_P(BothHooks, DroppedHook, ::testing::Values(HookKind::keyboard, HookKind::mouse));

// The opposite case to WatchdogPutsItBack: the counter and both handles must stay the same. The
// test sends the mouse hook no input, so a merely quiet hook must not be taken for a dropped one.
// The wait's condition is never true, so it pumps for the full 1500 ms.
TEST_F(HookedBackend, LiveHooksAreLeftAlone) {
    const HHOOK keyboard = current_hook(HookKind::keyboard);
    const HHOOK mouse = current_hook(HookKind::mouse);
    const unsigned reinstalls = hook_reinstall_count();
    inject_and_wait(key_by_scan(0x1E));
    inject_and_wait(key_by_scan(0x1E, kUp));
    // Several watchdog periods with input seen.
    pump_until([] { return false; }, 1500);
    EXPECT_EQ(hook_reinstall_count(), reinstalls);
    EXPECT_EQ(current_hook(HookKind::keyboard), keyboard);
    EXPECT_EQ(current_hook(HookKind::mouse), mouse);
}

TEST(Win32Hooks, OneHookPerKindAndRemoveTellsWhetherOneWasThere) {
    win32::Win32InputHooks hooks;
    RecordingSink sink;
    EXPECT_FALSE(hooks.remove_keyboard_hook());
    ASSERT_NE(hooks.install_keyboard_hook(sink, HookScope::bound_codes), 0);
    EXPECT_EQ(hooks.install_keyboard_hook(sink, HookScope::bound_codes), 0);
    EXPECT_TRUE(hooks.remove_keyboard_hook());
    EXPECT_FALSE(hooks.remove_keyboard_hook());
}

// Reads the clipboard back through plain Win32 calls, independent of the class under test. A
// clipboard that cannot be opened gives a marker text that equals none of the tested strings; one
// without Unicode text gives an empty string.
std::u16string clipboard_text() {
    std::u16string text;
    if (!OpenClipboard(nullptr)) {
        return u"<clipboard busy>";
    }
    // The handle stays the clipboard's property, so it is not freed here, and the text is copied
    // before CloseClipboard, after which the handle must not be used.
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const char16_t*>(GlobalLock(data))) {
            text = units;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

TEST(Win32Clipboard, HoldsTheTextAsUnicode) {
    win32::Win32Clipboard clipboard;
    for (const std::u16string text : {u"abc", u"вставка ✓ 1", u""}) {
        ASSERT_TRUE(clipboard.set_text(text));
        EXPECT_EQ(clipboard_text(), text);
    }
}

TEST(Win32Autostart, RunKeyValueRoundTrip) {
    const std::unique_ptr<Autostart> autostart = make_autostart();
    autostart->remove();
    EXPECT_FALSE(autostart->exists());

    const std::u16string command = u"\"C:\\Программы\\quillet\\quillet.exe\" /min";
    ASSERT_TRUE(autostart->write(command));
    EXPECT_TRUE(autostart->exists());

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", 0, KEY_QUERY_VALUE,
                            &key),
              ERROR_SUCCESS);
    std::u16string data(1024, u'\0');
    DWORD type = 0;
    DWORD bytes = static_cast<DWORD>(data.size() * 2);
    ASSERT_EQ(RegQueryValueExW(key, L"velkor_mouse", nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &bytes),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // The command has 39 units, so the stored value is (39 + 2) * 2 = 82 bytes.
    EXPECT_EQ(bytes, (command.size() + 2) * 2) << "the command, its terminator and one more zero unit";
    // c_str() cuts the 1024-unit buffer at the first zero; comparing `data` itself would also
    // compare the zeros behind the text.
    EXPECT_EQ(std::u16string(data.c_str()), command);

    EXPECT_TRUE(autostart->remove());
    EXPECT_FALSE(autostart->exists());
    EXPECT_FALSE(autostart->remove()) << "removing a missing entry is a failure";
}

TEST(Win32Keyboard, ScanCodesOfVirtualKeys) {
    win32::Win32Keyboard keyboard;
    const std::pair<uint32_t, uint32_t> cases[] = {{'A', 0x1E}, {'C', 0x2E}, {VK_LSHIFT, 0x2A}, {VK_F12, 0x58}};
    for (const auto& [vk, scan] : cases) {
        EXPECT_EQ(keyboard.scan_code_of(vk), scan) << std::hex << vk;
    }
}

TEST(Win32Foreground, NamesTheExecutableOfAWindow) {
    win32::Win32Foreground foreground;
    HWND window = CreateWindowExW(0, L"STATIC", L"quillet test", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    std::u16string path = foreground.application_of(reinterpret_cast<WindowId>(window)).executable_path;
    DestroyWindow(window);
    for (char16_t& unit : path) {
        unit = static_cast<char16_t>(std::towlower(unit));
    }
    const std::u16string name = u"\\win32_backend_test.exe";
    // Guards the subtraction below, which would wrap round for a shorter path. The leading
    // backslash in `name` makes the whole file name match, not just its ending.
    ASSERT_GE(path.size(), name.size());
    EXPECT_EQ(path.substr(path.size() - name.size()), name);
    EXPECT_NE(path.find(u":\\"), std::u16string::npos) << "a full path with its drive";
    EXPECT_TRUE(foreground.application_of(kNoWindow).executable_path.empty());
}

TEST(Win32Foreground, AForegroundEventWakesTheWatchUntilItEnds) {
    HWND window = CreateWindowExW(0, L"STATIC", L"quillet test", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    WakeSignal wake;
    ASSERT_TRUE(win32::watch_foreground_changes(&wake));
    // The event as the system sends it when another window comes to the foreground.
    NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, window, OBJID_WINDOW, CHILDID_SELF);
    EXPECT_TRUE(pump_until([&] { return wake.consume(); }));
    // A null pointer ends the watch. It has to end before `wake` goes out of scope, since the
    // watch was given its address.
    EXPECT_TRUE(win32::watch_foreground_changes(nullptr));
    NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, window, OBJID_WINDOW, CHILDID_SELF);
    // The condition is never true, so this pumps for the full 200 ms and gives an event still on
    // its way time to arrive before the check.
    pump_until([] { return false; }, 200);
    EXPECT_FALSE(wake.consume()) << "an ended watch was signalled";
    DestroyWindow(window);
}

TEST(Win32Foreground, UnderWineTheEngineIsToldToLookForItself) {
    // Wine sends event hooks no foreground change of its own (this test runs only under Wine).
    win32::Win32Foreground foreground;
    WakeSignal wake;
    // The event hook itself can be set, as the test above shows; what is missing here is the
    // promise that events will come, and false from watch_foreground tells the caller so.
    EXPECT_FALSE(win32::foreground_changes_announced());
    EXPECT_FALSE(foreground.watch_foreground(&wake));
}

TEST(Win32Time, WaitEndsAtTheDeadlineOrWhenWoken) {
    Win32Backend platform;
    WakeSignal wake;
    // wait_until takes a point on the backend's own clock, not a duration; false means that the
    // deadline passed without a signal.
    const uint64_t deadline = platform.clock.now_ms() + 30;
    EXPECT_FALSE(platform.clock.wait_until(deadline, wake));
    EXPECT_GE(platform.clock.now_ms(), deadline);

    std::thread waker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        wake.signal();
    });
    // The deadline is a minute away and the signal about 20 ms, so a prompt true comes from the
    // wake.
    EXPECT_TRUE(platform.clock.wait_until(platform.clock.now_ms() + 60000, wake));
    waker.join();
    // Still set after the wait: wait_until reports the signal but leaves it for the caller to
    // consume.
    EXPECT_TRUE(wake.consume());
}

} // namespace
