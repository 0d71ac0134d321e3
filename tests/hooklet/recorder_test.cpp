// The recorder as event scripts: records fed through the fake desktop's hooks, the answers they get and the
// codes the callback receives.

#include "common/input_records.h"
#include "hooklet/core/recorder.h"
#include "platform/fake/fake_platform.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quillet::hooklet {
namespace {

using platform::FakePlatform;
using platform::Verdict;

constexpr uint32_t kVkLShift = 0xA0;
constexpr uint32_t kVkLCtrl = 0xA2;
constexpr uint32_t kVkLAlt = 0xA4;
constexpr uint32_t kVkRWin = 0x5C;
constexpr uint32_t kVkF12 = 0x7B;

KeyboardRecord key(uint32_t message, uint32_t vk, uint32_t scan, uint32_t time, uint32_t flags = 0) {
    KeyboardRecord r;
    r.message = message;
    r.vk = vk;
    r.scan = scan;
    r.time = time;
    r.flags = flags;
    return r;
}
KeyboardRecord down(uint32_t vk, uint32_t scan, uint32_t time, uint32_t flags = 0) {
    return key(kWmKeyDown, vk, scan, time, flags);
}
KeyboardRecord up(uint32_t vk, uint32_t scan, uint32_t time, uint32_t flags = 0) {
    return key(kWmKeyUp, vk, scan, time, flags);
}
MouseRecord mouse(uint32_t message, uint32_t time, uint32_t data = 0, uint32_t flags = 0) {
    MouseRecord r;
    r.message = message;
    r.time = time;
    r.mouse_data = data;
    r.flags = flags;
    return r;
}

using Input = std::variant<KeyboardRecord, MouseRecord>;

struct Fed {
    Input input;
    // The hook's answer; nothing when no hook of that kind is installed any more.
    std::optional<Verdict> answer = Verdict::consume;
};

struct Script {
    std::string name;
    bool with_delays = false;
    std::vector<uint32_t> held_at_start;
    std::vector<Fed> fed;
    std::vector<int32_t> reported;
};

void QUILLET_CDECL collect(int32_t code, std::intptr_t user_value) {
    reinterpret_cast<std::vector<int32_t>*>(user_value)->push_back(code);
}

int32_t delay(uint32_t ms) { return static_cast<int32_t>(0x80000000u | ms); }

constexpr std::optional<Verdict> kPass = Verdict::pass;
constexpr std::optional<Verdict> kGone = std::nullopt;

std::vector<Script> scripts() {
    return {
        {"CapitalAWithLeftShift",
         false,
         {},
         {{down(kVkLShift, 0x2A, 100)}, {down('A', 0x1E, 150)}, {up('A', 0x1E, 200)}, {up(kVkLShift, 0x2A, 250)}},
         {0x4001E, 0x104001E}},
        {"AltFIsASystemKey",
         false,
         {},
         {{key(kWmSysKeyDown, kVkLAlt, 0x38, 10)},
          {key(kWmSysKeyDown, 'F', 0x21, 20)},
          {key(kWmSysKeyUp, 'F', 0x21, 30)},
          {key(kWmKeyUp, kVkLAlt, 0x38, 40)}},
         {0x100021, 0x2100021}},
        {"ExtendedArrowAgainstKeypad",
         false,
         {},
         {{down(0x27, 0x4D, 10, kKeyExtended)},
          {up(0x27, 0x4D, 20, kKeyExtended)},
          {down(0x66, 0x4D, 30)},
          {up(0x66, 0x4D, 40)}},
         {0x400004D, 0x500004D, 0x4D, 0x100004D}},
        {"ClickWithCtrlHeldCarriesNoModifier",
         false,
         {},
         {{down(kVkLCtrl, 0x1D, 10)}, {mouse(kWmLButtonDown, 20)}, {mouse(kWmLButtonUp, 30)}, {up(kVkLCtrl, 0x1D, 40)}},
         {0x201, 0x1000201}},
        {"EveryMouseButtonAndTheWheel",
         false,
         {},
         {{mouse(kWmRButtonDown, 1)},
          {mouse(kWmRButtonUp, 2)},
          {mouse(kWmMButtonDown, 3)},
          {mouse(kWmMButtonUp, 4)},
          {mouse(kWmXButtonDown, 5, 0x10000)},
          {mouse(kWmXButtonUp, 6, 0x10000)},
          {mouse(kWmXButtonDown, 7, 0x20000)},
          {mouse(kWmXButtonUp, 8, 0x20000)},
          {mouse(kWmMouseWheel, 9, 0x00780000)},
          {mouse(kWmMouseWheel, 10, 0xFF880000)},
          {mouse(kWmMouseHWheel, 11, 0x00780000)},
          {mouse(kWmMouseWheel, 12, 0x00F00000)}},
         {0x204, 0x1000204, 0x207, 0x1000207, 0x20C, 0x100020C, 0x20D, 0x100020D, 0x282, 0x292, 0x286, 0x2FA}},
        {"DelayBeforeEveryEventButTheFirst",
         true,
         {},
         {{down('A', 0x1E, 1000)}, {up('A', 0x1E, 1300)}, {mouse(kWmLButtonDown, 1310)}},
         {0x1E, delay(300), 0x100001E, delay(10), 0x201}},
        {"GapOf70000MsWrapsAt65536",
         true,
         {},
         {{down('A', 0x1E, 1000)}, {up('A', 0x1E, 71000)}},
         {0x1E, delay(4464), 0x100001E}},
        {"DelayAcrossTheClockWrap",
         true,
         {},
         {{down('A', 0x1E, 0xFFFFFF00u)}, {up('A', 0x1E, 0x100)}},
         {0x1E, delay(0x200), 0x100001E}},
        {"EqualTimeStampsGiveNoDelay",
         true,
         {},
         {{mouse(kWmLButtonDown, 500)}, {mouse(kWmLButtonUp, 500)}},
         {0x201, 0x1000201}},
        {"ModifiersAndMovementDoNotCountForDelays",
         true,
         {},
         {{down('A', 0x1E, 1000)}, {down(kVkLShift, 0x2A, 1100)}, {mouse(kWmMouseMove, 1200)}, {up('A', 0x1E, 1500)}},
         {0x1E, delay(500), 0x104001E}},
        {"NoDelaysModeNeverSendsOne",
         false,
         {},
         {{down('A', 0x1E, 1000)}, {up('A', 0x1E, 4000)}, {mouse(kWmLButtonDown, 70000)}},
         {0x1E, 0x100001E, 0x201}},
        {"F12WithModifiersOnlyStops",
         true,
         {},
         {{down('A', 0x1E, 1000)},
          {down(kVkLCtrl, 0x1D, 1100)},
          {down(kVkF12, 0x58, 2000)},
          {up(kVkF12, 0x58, 2100), kGone},
          {mouse(kWmLButtonDown, 2200), kGone}},
         {0x1E, 0}},
        {"InjectedInputPassesUnreported",
         true,
         {},
         {{down('A', 0x1E, 1000)},
          {down('B', 0x30, 1100, kKeyInjected), kPass},
          {up('B', 0x30, 1150, kKeyLowerIlInjected), kPass},
          {mouse(kWmLButtonDown, 1200, 0, kMouseInjected), kPass},
          {mouse(kWmLButtonUp, 1250, 0, kMouseLowerIlInjected), kPass},
          {down(kVkF12, 0x58, 1260, kKeyInjected), kPass},
          {up('A', 0x1E, 1400)}},
         {0x1E, delay(400), 0x100001E}},
        {"MovementIsTakenAndUnreported",
         false,
         {},
         {{mouse(kWmMouseMove, 10)}, {mouse(kWmMouseMove, 20, 0, kMouseInjected)}},
         {}},
        {"ModifiersHeldAtStartShowUntilReleased",
         false,
         {kVkLCtrl, kVkRWin},
         {{down('A', 0x1E, 10)}, {up(kVkLCtrl, 0x1D, 20)}, {up('A', 0x1E, 30)}},
         {0x81001E, 0x180001E}},
        {"NotAnActionIsTakenAndIgnored",
         true,
         {},
         {{[] {
              KeyboardRecord r = down('A', 0x1E, 10);
              r.hook_code = 3;
              return r;
          }()},
          {down('B', 0x30, 20)}},
         {0x30}},
        {"KeyWithoutScanCodeIsLookedUp",
         false,
         {},
         {{down(0xAD, 0, 10)}, {down(0xE8, 0, 20)}, {down(0xE8, 0, 30, kKeyExtended)}},
         {0x20, 0x4000000}},
    };
}

class RecorderScript : public ::testing::TestWithParam<Script> {};

TEST_P(RecorderScript, ReportsWhatTheRecordingSaw) {
    const Script& script = GetParam();
    FakePlatform desktop;
    desktop.set_scan_code(0xAD, 0x120); // only the low byte counts
    for (const uint32_t vk : script.held_at_start) {
        desktop.set_key_held(vk, true);
    }
    std::vector<int32_t> reported;
    Recorder recorder(desktop);
    ASSERT_NE(recorder.start(script.with_delays, collect, reinterpret_cast<std::intptr_t>(&reported)), 0);
    for (std::size_t i = 0; i < script.fed.size(); ++i) {
        const Fed& fed = script.fed[i];
        const std::optional<Verdict> answer = std::holds_alternative<KeyboardRecord>(fed.input)
                                                  ? desktop.feed_keyboard(std::get<KeyboardRecord>(fed.input))
                                                  : desktop.feed_mouse(std::get<MouseRecord>(fed.input));
        EXPECT_EQ(answer, fed.answer) << "input " << i;
    }
    EXPECT_EQ(reported, script.reported);
}

INSTANTIATE_TEST_SUITE_P(Recordings, RecorderScript, ::testing::ValuesIn(scripts()),
                         [](const auto& info) { return info.param.name; });

TEST(Recorder, TakesAllInputAndAnswersWithTheMouseHook) {
    FakePlatform desktop;
    Recorder recorder(desktop);
    const std::intptr_t handle = recorder.start(true, nullptr, 0);
    EXPECT_NE(handle, 0);
    EXPECT_EQ(desktop.keyboard_scope(), platform::HookScope::all_input);
    EXPECT_EQ(desktop.mouse_scope(), platform::HookScope::all_input);
    // Without a callback the input is still taken.
    EXPECT_EQ(desktop.feed_keyboard(down('A', 0x1E, 10)), Verdict::consume);
    EXPECT_EQ(desktop.feed_mouse(mouse(kWmLButtonDown, 20)), Verdict::consume);
    EXPECT_EQ(recorder.stop(), 1);
    EXPECT_FALSE(desktop.keyboard_hook_installed());
    EXPECT_FALSE(desktop.mouse_hook_installed());
    EXPECT_EQ(recorder.stop(), 0);
}

TEST(Recorder, FailedMouseHookShowsAsNullHandle) {
    FakePlatform desktop;
    desktop.set_hook_install_fails(false, true);
    Recorder recorder(desktop);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(recorder.start(true, nullptr, 0), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "quillet: the recording's mouse hook cannot be installed; the mouse is not recorded\n");
    EXPECT_TRUE(desktop.keyboard_hook_installed());
    EXPECT_EQ(recorder.stop(), 0);
    EXPECT_FALSE(desktop.keyboard_hook_installed());
}

TEST(Recorder, StopAfterF12IsHarmless) {
    FakePlatform desktop;
    std::vector<int32_t> reported;
    Recorder recorder(desktop);
    recorder.start(false, collect, reinterpret_cast<std::intptr_t>(&reported));
    desktop.feed_keyboard(down(kVkF12, 0x58, 10));
    EXPECT_EQ(recorder.stop(), 0);
    using Call = FakePlatform::HookCall;
    EXPECT_EQ(desktop.hook_calls(), (std::vector<Call>{Call::keyboard_installed, Call::mouse_installed,
                                                       Call::keyboard_removed, Call::mouse_removed}));
    EXPECT_EQ(reported, std::vector<int32_t>{0});
}

TEST(Recorder, NewRecordingStartsFresh) {
    FakePlatform desktop;
    std::vector<int32_t> first;
    std::vector<int32_t> second;
    Recorder recorder(desktop);
    recorder.start(true, collect, reinterpret_cast<std::intptr_t>(&first));
    desktop.feed_keyboard(down(kVkLShift, 0x2A, 100));
    desktop.feed_keyboard(down('A', 0x1E, 200));
    // A second start without a stop must not leave the first hooks behind, still swallowing input.
    recorder.start(true, collect, reinterpret_cast<std::intptr_t>(&second));
    desktop.feed_keyboard(down('A', 0x1E, 900));
    recorder.stop();
    EXPECT_EQ(first, std::vector<int32_t>{0x4001E});
    EXPECT_EQ(second, std::vector<int32_t>{0x1E});
    using Call = FakePlatform::HookCall;
    EXPECT_EQ(desktop.hook_calls(),
              (std::vector<Call>{Call::keyboard_installed, Call::mouse_installed, Call::keyboard_removed,
                                 Call::mouse_removed, Call::keyboard_installed, Call::mouse_installed,
                                 Call::keyboard_removed, Call::mouse_removed}));
}

} // namespace
} // namespace quillet::hooklet
