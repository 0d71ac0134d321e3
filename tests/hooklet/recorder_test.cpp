// The recorder as event scripts: records fed through the fake desktop's hooks, the answers they get and the
// codes the callback receives.

#include "hooklet/core/recorder.h"
#include "platform/fake/fake_desktop.h"
#include "tests/input_events.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quillet::hooklet {
namespace {

using platform::FakeDesktop;
using platform::Verdict;

// Drives a Recorder on a FakePlatform and checks both what each input record is answered and which
// codes come out. Each entry of scripts() becomes one RecorderScript test: held keys are set, the
// recording starts, the records go in one by one with their answers checked on the way, and the
// collected codes are compared at the end. The standalone tests after it cover what start and stop
// return and when the hooks go in and out. The codes reach a test through collect, which writes
// into a vector whose address was handed to start.
constexpr uint32_t kVkLShift = 0xA0;
constexpr uint32_t kVkLCtrl = 0xA2;
constexpr uint32_t kVkLAlt = 0xA4;
constexpr uint32_t kVkRWin = 0x5C;
constexpr uint32_t kVkF12 = 0x7B;

using test::injected;
using test::look_only;

KeyEvent down(uint32_t vk, uint32_t scan, uint32_t time) { return test::key_down(vk, scan, time); }
KeyEvent up(uint32_t vk, uint32_t scan, uint32_t time) { return test::key_up(vk, scan, time); }
KeyEvent sys_down(uint32_t vk, uint32_t scan, uint32_t time) { return test::sys_key_down(vk, scan, time); }
KeyEvent sys_up(uint32_t vk, uint32_t scan, uint32_t time) { return test::sys_key_up(vk, scan, time); }
KeyEvent ext(KeyEvent event) { return test::extended(event); }
MouseEvent press(MouseButton button, uint32_t time) { return test::button_down(button, time); }
MouseEvent release(MouseButton button, uint32_t time) { return test::button_up(button, time); }
MouseEvent wheel(int32_t delta, uint32_t time) { return test::wheel(delta, time); }
MouseEvent hwheel(int32_t delta, uint32_t time) { return test::wheel(delta, time, MouseAction::horizontal_wheel); }
MouseEvent move(uint32_t time) { return test::movement(time); }

using Input = std::variant<KeyEvent, MouseEvent>;

// One record and the answer it must get. An entry that leaves the answer out expects the input to
// be consumed, so kPass and kGone mark the exceptions.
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
    // The codes in the order the callback must get them. A key's code is its scan code plus bits:
    // 0x1000000 for a release, 0x4000000 for an extended key, and modifier bits such as 0x40000
    // for left Shift. Releasing A (0x1E) with left Shift down therefore gives 0x104001E. Modifier
    // keys get no code of their own.
    std::vector<int32_t> reported;
};

// user_value is the address of the test's vector as an integer, so that vector has to stay alive
// for as long as the recording can report.
void QUILLET_CDECL collect(int32_t code, std::intptr_t user_value) {
    reinterpret_cast<std::vector<int32_t>*>(user_value)->push_back(code);
}

// The top bit marks a delay, so 300 ms is 0x8000012C, which is negative as an int32_t.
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
         {{sys_down(kVkLAlt, 0x38, 10)}, {sys_down('F', 0x21, 20)}, {sys_up('F', 0x21, 30)}, {up(kVkLAlt, 0x38, 40)}},
         {0x100021, 0x2100021}},
        {"ExtendedArrowAgainstKeypad",
         false,
         {},
         {{ext(down(0x27, 0x4D, 10))}, {ext(up(0x27, 0x4D, 20))}, {down(0x66, 0x4D, 30)}, {up(0x66, 0x4D, 40)}},
         {0x400004D, 0x500004D, 0x4D, 0x100004D}},
        {"ClickWithCtrlHeldCarriesNoModifier",
         false,
         {},
         {{down(kVkLCtrl, 0x1D, 10)},
          {press(MouseButton::left, 20)},
          {release(MouseButton::left, 30)},
          {up(kVkLCtrl, 0x1D, 40)}},
         {0x201, 0x1000201}},
        {"EveryMouseButtonAndTheWheel",
         false,
         {},
         {{press(MouseButton::right, 1)},
          {release(MouseButton::right, 2)},
          {press(MouseButton::middle, 3)},
          {release(MouseButton::middle, 4)},
          {press(MouseButton::x1, 5)},
          {release(MouseButton::x1, 6)},
          {press(MouseButton::x2, 7)},
          {release(MouseButton::x2, 8)},
          {wheel(120, 9)},
          {wheel(-120, 10)},
          {hwheel(120, 11)},
          {wheel(240, 12)}},
         {0x204, 0x1000204, 0x207, 0x1000207, 0x20C, 0x100020C, 0x20D, 0x100020D, 0x282, 0x292, 0x286, 0x2FA}},
        {"DelayBeforeEveryEventButTheFirst",
         true,
         {},
         {{down('A', 0x1E, 1000)}, {up('A', 0x1E, 1300)}, {press(MouseButton::left, 1310)}},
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
         {{press(MouseButton::left, 500)}, {release(MouseButton::left, 500)}},
         {0x201, 0x1000201}},
        {"ModifiersAndMovementDoNotCountForDelays",
         true,
         {},
         {{down('A', 0x1E, 1000)}, {down(kVkLShift, 0x2A, 1100)}, {move(1200)}, {up('A', 0x1E, 1500)}},
         {0x1E, delay(500), 0x104001E}},
        {"NoDelaysModeNeverSendsOne",
         false,
         {},
         {{down('A', 0x1E, 1000)}, {up('A', 0x1E, 4000)}, {press(MouseButton::left, 70000)}},
         {0x1E, 0x100001E, 0x201}},
        {"F12WithModifiersOnlyStops",
         true,
         {},
         {{down('A', 0x1E, 1000)},
          {down(kVkLCtrl, 0x1D, 1100)},
          {down(kVkF12, 0x58, 2000)},
          {up(kVkF12, 0x58, 2100), kGone},
          {press(MouseButton::left, 2200), kGone}},
         {0x1E, 0}},
        {"InjectedInputPassesUnreported",
         true,
         {},
         {{down('A', 0x1E, 1000)},
          {injected(down('B', 0x30, 1100)), kPass},
          {injected(up('B', 0x30, 1150)), kPass},
          {injected(press(MouseButton::left, 1200)), kPass},
          {injected(release(MouseButton::left, 1250)), kPass},
          {injected(down(kVkF12, 0x58, 1260)), kPass},
          {up('A', 0x1E, 1400)}},
         {0x1E, delay(400), 0x100001E}},
        {"MovementIsTakenAndUnreported", false, {}, {{move(10)}, {injected(move(20))}}, {}},
        {"ModifiersHeldAtStartShowUntilReleased",
         false,
         {kVkLCtrl, kVkRWin},
         {{down('A', 0x1E, 10)}, {up(kVkLCtrl, 0x1D, 20)}, {up('A', 0x1E, 30)}},
         {0x81001E, 0x180001E}},
        {"NotAnActionIsTakenAndIgnored", true, {}, {{look_only(down('A', 0x1E, 10))}, {down('B', 0x30, 20)}}, {0x30}},
        {"KeyWithoutScanCodeIsLookedUp",
         false,
         {},
         {{down(0xAD, 0, 10)}, {down(0xE8, 0, 20)}, {ext(down(0xE8, 0, 30))}},
         {0x20, 0x4000000}},
    };
}

class RecorderScript : public ::testing::TestWithParam<Script> {};

TEST_P(RecorderScript, ReportsWhatTheRecordingSaw) {
    const Script& script = GetParam();
    FakeDesktop desktop;
    desktop.keyboard.set_scan_code(0xAD, 0x120); // only the low byte counts
    for (const uint32_t vk : script.held_at_start) {
        desktop.keyboard.set_key_held(vk, true);
    }
    std::vector<int32_t> reported;
    Recorder recorder(desktop.hooks, desktop.keyboard);
    ASSERT_NE(recorder.start(script.with_delays, collect, reinterpret_cast<std::intptr_t>(&reported)), 0);
    for (std::size_t i = 0; i < script.fed.size(); ++i) {
        const Fed& fed = script.fed[i];
        const std::optional<Verdict> answer = std::holds_alternative<KeyEvent>(fed.input)
                                                  ? desktop.hooks.feed_keyboard(std::get<KeyEvent>(fed.input))
                                                  : desktop.hooks.feed_mouse(std::get<MouseEvent>(fed.input));
        EXPECT_EQ(answer, fed.answer) << "input " << i;
    }
    EXPECT_EQ(reported, script.reported);
}

INSTANTIATE_TEST_SUITE_P(Recordings, RecorderScript, ::testing::ValuesIn(scripts()),
                         [](const auto& info) { return info.param.name; });

TEST(Recorder, TakesAllInputAndAnswersWithTheMouseHook) {
    FakeDesktop desktop;
    Recorder recorder(desktop.hooks, desktop.keyboard);
    const std::intptr_t handle = recorder.start(true, nullptr, 0);
    EXPECT_NE(handle, 0);
    EXPECT_EQ(desktop.hooks.keyboard_scope(), platform::HookScope::all_input);
    EXPECT_EQ(desktop.hooks.mouse_scope(), platform::HookScope::all_input);
    // Without a callback the input is still taken.
    EXPECT_EQ(desktop.hooks.feed_keyboard(down('A', 0x1E, 10)), Verdict::consume);
    EXPECT_EQ(desktop.hooks.feed_mouse(press(MouseButton::left, 20)), Verdict::consume);
    EXPECT_EQ(recorder.stop(), 1);
    EXPECT_FALSE(desktop.hooks.keyboard_installed());
    EXPECT_FALSE(desktop.hooks.mouse_installed());
    EXPECT_EQ(recorder.stop(), 0);
}

TEST(Recorder, FailedMouseHookShowsAsNullHandle) {
    FakeDesktop desktop;
    desktop.hooks.set_install_fails(false, true);
    Recorder recorder(desktop.hooks, desktop.keyboard);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(recorder.start(true, nullptr, 0), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "quillet: the recording's mouse hook cannot be installed; the mouse is not recorded\n");
    EXPECT_TRUE(desktop.hooks.keyboard_installed());
    EXPECT_EQ(recorder.stop(), 0);
    EXPECT_FALSE(desktop.hooks.keyboard_installed());
}

TEST(Recorder, StopAfterF12IsHarmless) {
    FakeDesktop desktop;
    std::vector<int32_t> reported;
    Recorder recorder(desktop.hooks, desktop.keyboard);
    recorder.start(false, collect, reinterpret_cast<std::intptr_t>(&reported));
    desktop.hooks.feed_keyboard(down(kVkF12, 0x58, 10));
    EXPECT_EQ(recorder.stop(), 0);
    using Call = platform::FakeInputHooks::Call;
    EXPECT_EQ(desktop.hooks.calls(), (std::vector<Call>{Call::keyboard_installed, Call::mouse_installed,
                                                        Call::keyboard_removed, Call::mouse_removed}));
    EXPECT_EQ(reported, std::vector<int32_t>{0});
}

TEST(Recorder, NewRecordingStartsFresh) {
    FakeDesktop desktop;
    std::vector<int32_t> first;
    std::vector<int32_t> second;
    Recorder recorder(desktop.hooks, desktop.keyboard);
    recorder.start(true, collect, reinterpret_cast<std::intptr_t>(&first));
    desktop.hooks.feed_keyboard(down(kVkLShift, 0x2A, 100));
    desktop.hooks.feed_keyboard(down('A', 0x1E, 200));
    // A second start without a stop must not leave the first hooks behind, still swallowing input.
    recorder.start(true, collect, reinterpret_cast<std::intptr_t>(&second));
    desktop.hooks.feed_keyboard(down('A', 0x1E, 900));
    recorder.stop();
    EXPECT_EQ(first, std::vector<int32_t>{0x4001E});
    EXPECT_EQ(second, std::vector<int32_t>{0x1E});
    using Call = platform::FakeInputHooks::Call;
    EXPECT_EQ(desktop.hooks.calls(),
              (std::vector<Call>{Call::keyboard_installed, Call::mouse_installed, Call::keyboard_removed,
                                 Call::mouse_removed, Call::keyboard_installed, Call::mouse_installed,
                                 Call::keyboard_removed, Call::mouse_removed}));
}

} // namespace
} // namespace quillet::hooklet
