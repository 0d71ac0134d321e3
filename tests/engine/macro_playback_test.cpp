// Macro playback: the inputs each step becomes, the modifier bookkeeping, and the clock, on the virtual clock.

#include "engine/core/macro_playback.h"
#include "platform/fake/fake_desktop.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <ostream>
#include <thread>
#include <tuple>

namespace quillet::platform {
// GoogleTest's EXPECT_EQ compares the vectors of inputs through this operator, and
// argument-dependent lookup finds it because it lives in the namespace of InjectedInput. Both ties
// must list the same fields in the same order. A field left out of both would let a wrong value
// pass every expectation unnoticed.
bool operator==(const InjectedInput& a, const InjectedInput& b) {
    return std::tie(a.kind, a.by_scan_code, a.vk, a.scan, a.extended, a.button, a.release, a.wheel_delta, a.time) ==
           std::tie(b.kind, b.by_scan_code, b.vk, b.scan, b.extended, b.button, b.release, b.wheel_delta, b.time);
}
// GoogleTest finds this by argument-dependent lookup and uses it to show inputs in a failure
// message instead of raw bytes. The texts are indexed by the number of the kind, so they must stay
// in the order of InjectedInput::Kind, and a new kind needs a text here or the index runs past the
// array.
void PrintTo(const InjectedInput& in, std::ostream* os) {
    const char* kinds[] = {"key", "button", "wheel"};
    *os << kinds[static_cast<int>(in.kind)] << (in.by_scan_code ? " by scan" : "") << std::hex << " vk=" << in.vk
        << " scan=" << in.scan << (in.extended ? " extended" : "") << std::dec
        << " button=" << static_cast<int>(in.button) << (in.release ? " up" : " down") << " delta=" << in.wheel_delta
        << " t=" << in.time;
}
} // namespace quillet::platform

namespace quillet::engine {
namespace {

using platform::FakeClock;
using platform::FakeDesktop;
using platform::InjectedInput;
using test::key;
using test::pause;

// Bits for the flags argument of vk and sc below. They can be combined, but vk looks at kUp alone,
// so kExt passed to it has no effect.
constexpr uint32_t kUp = 0x1;
constexpr uint32_t kExt = 0x2;

// An expected key event given by virtual key, the form in which the tests expect modifiers. Fields
// not set here keep the defaults of InjectedInput, and the comparison covers those too.
InjectedInput vk(uint16_t key, uint32_t flags, uint32_t time) {
    InjectedInput in;
    in.vk = key;
    in.release = (flags & kUp) != 0;
    in.time = time;
    return in;
}
// An expected key event given by scan code, the form in which the tests expect the key of a step
// itself. The virtual key stays at its default, so an input that carried both would not compare
// equal.
InjectedInput sc(uint16_t scan, uint32_t flags, uint32_t time) {
    InjectedInput in;
    in.by_scan_code = true;
    in.scan = scan;
    in.release = (flags & kUp) != 0;
    in.extended = (flags & kExt) != 0;
    in.time = time;
    return in;
}
InjectedInput ms(MouseButton button, bool release, uint32_t time) {
    InjectedInput in;
    in.kind = InjectedInput::Kind::button;
    in.button = button;
    in.release = release;
    in.time = time;
    return in;
}
// The delta is signed: the tests expect 120 for a notch forward and -120 for one backward.
InjectedInput wh(int32_t delta, uint32_t time) {
    InjectedInput in;
    in.kind = InjectedInput::Kind::wheel;
    in.wheel_delta = delta;
    in.time = time;
    return in;
}

class MacroPlayback : public ::testing::Test {
protected:
    // The result is all that the fixture's output has recorded so far, not just the inputs of this
    // call, so a second play in one test would return both. The verdict of play_macro goes into
    // played_ok, which means something only after this has run.
    std::vector<InjectedInput> play(std::initializer_list<macro_step> steps, uint32_t start_time = 5000) {
        played_ok = play_macro(fake.output, fake.clock, test::engine_steps(steps), start_time, stop);
        return fake.output.injected();
    }

    // On the virtual clock a pause moves the time on without the test waiting for it, and the
    // clock records each wait so that its deadline can be checked.
    FakeDesktop fake{FakeClock::Kind::virtual_time};
    StopSignal stop;
    bool played_ok = false;
};

// In 0x1002E the low part 0x2E is the scan code and 0x10000 asks for left Ctrl, sent as virtual
// key 0xA2; 0x1000000 in the last step marks a release. Both key steps carry Ctrl, so it is not
// let go between them, and goes up after the last step with the stamp 5000 + 100 = 5100.
TEST_F(MacroPlayback, CtrlKeyMacroHoldsCtrlThroughThePauseAndReleasesItAtTheEnd) {
    const uint64_t started = fake.clock.now_ms();
    EXPECT_EQ(
        play({key(0x1002E), pause(100), key(0x101002E)}),
        (std::vector<InjectedInput>{vk(0xA2, 0, 5000), sc(0x2E, 0, 5000), sc(0x2E, kUp, 5100), vk(0xA2, kUp, 5100)}));
    ASSERT_EQ(fake.clock.waits().size(), 1u);
    // Two time bases are at work: the deadline counts from the clock's own time, while the stamps
    // of the inputs count from the start time handed in.
    EXPECT_EQ(fake.clock.waits()[0].deadline_ms, started + 100);
    EXPECT_TRUE(played_ok);
}

// Each row lists steps and the exact inputs they must give, in order. Before a key step the player
// releases modifiers the step lacks and presses those it adds: from 0x1001E to 0x2001E left Ctrl
// (0xA2) goes up before right Ctrl (0xA3) goes down. What is still held after the last step is
// released at the end.
TEST_F(MacroPlayback, StepsBecomeTheirInputs) {
    struct Case {
        const char* what;
        std::vector<macro_step> steps;
        std::vector<InjectedInput> inputs;
    };
    const Case cases[] = {
        {"left Ctrl then right Ctrl",
         {key(0x1001E), key(0x2001E)},
         {vk(0xA2, 0, 7), sc(0x1E, 0, 7), vk(0xA2, kUp, 7), vk(0xA3, 0, 7), sc(0x1E, 0, 7), vk(0xA3, kUp, 7)}},
        {"modifiers brought to the step in bit order",
         {key(0xC0001E), key(0x1E)},
         {vk(0x5B, 0, 7), vk(0x5C, 0, 7), sc(0x1E, 0, 7), vk(0x5B, kUp, 7), vk(0x5C, kUp, 7), sc(0x1E, 0, 7)}},
        {"system-key release", {key(0x2000021)}, {sc(0x21, kUp, 7)}},
        {"extended right arrow and keypad 6",
         {key(0x400004D), key(0x500004D), key(0x4D)},
         {sc(0x4D, kExt, 7), sc(0x4D, kExt | kUp, 7), sc(0x4D, 0, 7)}},
        {"wheel forward and backward; the horizontal wheel sends nothing",
         {key(0x282), key(0x292), key(0x286)},
         {wh(120, 7), wh(-120, 7)}},
        {"buttons",
         {key(0x201), key(0x1000201), key(0x204), key(0x1000204), key(0x207), key(0x1000207)},
         {ms(MouseButton::left, false, 7), ms(MouseButton::left, true, 7), ms(MouseButton::right, false, 7),
          ms(MouseButton::right, true, 7), ms(MouseButton::middle, false, 7), ms(MouseButton::middle, true, 7)}},
        {"X buttons",
         {key(0x20C), key(0x100020C), key(0x20D), key(0x100020D)},
         {ms(MouseButton::x1, false, 7), ms(MouseButton::x1, true, 7), ms(MouseButton::x2, false, 7),
          ms(MouseButton::x2, true, 7)}},
        {"a mouse step ignores the held modifiers",
         {key(0x1001E), key(0x201)},
         {vk(0xA2, 0, 7), sc(0x1E, 0, 7), ms(MouseButton::left, false, 7), vk(0xA2, kUp, 7)}},
        {"a pause step sends nothing", {pause(0), key(0)}, {}},
    };
    for (const Case& c : cases) {
        // A fresh desktop for each row keeps the records of earlier rows out of the comparison.
        // The start time 7 is not zero, so a stamp that was left unset would show.
        FakeDesktop fresh{FakeClock::Kind::virtual_time};
        EXPECT_TRUE(play_macro(fresh.output, fresh.clock, test::engine_steps(c.steps), 7, stop)) << c.what;
        EXPECT_EQ(fresh.output.injected(), c.inputs) << c.what;
    }
}

TEST_F(MacroPlayback, TheStepsBetweenTwoPausesGoOutInOneHandOver) {
    // Ctrl+A, pause, Ctrl released with B pressed, pause, B released: the final release of Ctrl is in the last burst.
    play({key(0x1001E), pause(10), key(0x30), pause(10), key(0x1000030)});
    // Inputs handed over together share a burst number. Ctrl and A down are burst 0, Ctrl up and B
    // down after the first pause are burst 1, and B up after the second is burst 2.
    std::vector<std::size_t> bursts;
    for (const platform::FakeOutput::Injected& record : fake.output.injected_records()) {
        bursts.push_back(record.burst);
    }
    EXPECT_EQ(fake.output.injected(),
              (std::vector<InjectedInput>{vk(0xA2, 0, 5000), sc(0x1E, 0, 5000), vk(0xA2, kUp, 5010), sc(0x30, 0, 5010),
                                          sc(0x30, kUp, 5020)}));
    EXPECT_EQ(bursts, (std::vector<std::size_t>{0, 0, 1, 1, 2}));
    EXPECT_TRUE(played_ok);
}

TEST_F(MacroPlayback, APlanPlaysAgainWithTheTimeStampsOfEachPress) {
    // The plan is built once and played twice, so it cannot hold finished time stamps: each play
    // adds its own start time, giving 100 and 120 first, then 900 and 920.
    const MacroPlan plan(fake.output, test::engine_steps({key(0x1E), pause(20), key(0x100001E)}));
    EXPECT_TRUE(plan.play(fake.output, fake.clock, 100, stop));
    EXPECT_TRUE(plan.play(fake.output, fake.clock, 900, stop));
    EXPECT_EQ(fake.output.injected(),
              (std::vector<InjectedInput>{sc(0x1E, 0, 100), sc(0x1E, kUp, 120), sc(0x1E, 0, 900), sc(0x1E, kUp, 920)}));
}

TEST_F(MacroPlayback, PausesAimAtDeadlinesFromTheStartSoOversleepDoesNotAddUp) {
    // Each wait now ends 3 ms late. If every pause counted from the moment the last one woke, 100
    // pauses would drift by 300 ms; aiming at started + 10 * (k + 1) leaves just the lateness of
    // the last one, so the clock ends at started + 1003.
    fake.clock.set_oversleep_ms(3);
    std::vector<MacroStep> steps;
    for (int i = 0; i < 100; ++i) {
        // Even rounds press the key and odd rounds release it, each followed by a 10 ms pause. The
        // list therefore ends in a pause, which is why there are 100 waits but the last key is
        // stamped 990.
        steps.push_back({i % 2 == 0 ? 0x1Eu : 0x100001Eu, 0});
        steps.push_back({0, 10});
    }
    const uint64_t started = fake.clock.now_ms();
    EXPECT_TRUE(play_macro(fake.output, fake.clock, steps, 0, stop));
    const auto waits = fake.clock.waits();
    ASSERT_EQ(waits.size(), 100u);
    for (std::size_t k = 0; k < waits.size(); ++k) {
        EXPECT_EQ(waits[k].deadline_ms, started + 10 * (k + 1)) << "pause " << k;
    }
    EXPECT_EQ(fake.clock.now_ms(), started + 1000 + 3);
    // Time stamps follow the pauses, not the clock: the last key comes after 99 pauses.
    EXPECT_EQ(fake.output.injected().back().time, 990u);
}

TEST_F(MacroPlayback, StopDuringAPauseReleasesWhatTheMacroHolds) {
    // The clock runs in real time here because the stop has to arrive from another thread while
    // the player is in its pause.
    FakeDesktop desk{FakeClock::Kind::real_time};
    std::thread stopper([&] {
        // The four inputs are left Ctrl, left Shift, the key and the left button, all sent before
        // the pause, so the stop cannot come too early to leave something held. If they fail to
        // appear, the stop is still requested after ten seconds and the test ends.
        desk.wait_for_injected(4, std::chrono::seconds(10));
        stop.request();
    });
    const bool finished = play_macro(
        desk.output, desk.clock,
        test::engine_steps({key(0x5001E), key(0x201), pause(60000), key(0x101001E), key(0x1000201), key(0x30)}), 100,
        stop);
    // The thread must be joined before its object goes out of scope, since destroying a joinable
    // std::thread terminates the program.
    stopper.join();
    EXPECT_FALSE(finished);
    // The clean-up after a stop releases the key, then the button, then the modifiers. These
    // releases carry 100, not 60100, because the pause that was cut short does not count towards
    // the stamps. The B key of the last step is not sent.
    EXPECT_EQ(desk.output.injected(),
              (std::vector<InjectedInput>{vk(0xA2, 0, 100), vk(0xA0, 0, 100), sc(0x1E, 0, 100),
                                          ms(MouseButton::left, false, 100), sc(0x1E, kUp, 100),
                                          ms(MouseButton::left, true, 100), vk(0xA2, kUp, 100), vk(0xA0, kUp, 100)}));
    // The stop may come before the pause starts (then there is no wait) or during it (then the wait is cut short);
    // a pause that ran to its deadline would have held the test for a minute.
    ASSERT_LE(desk.clock.waits().size(), 1u);
    for (const auto& wait : desk.clock.waits()) {
        EXPECT_TRUE(wait.woken);
    }
}

TEST_F(MacroPlayback, StopBeforeAStepSendsNoMoreSteps) {
    // With the stop already requested, not even the first key goes out, and as nothing is held
    // there is nothing to release either.
    stop.request();
    EXPECT_TRUE(play({key(0x1E), key(0x100001E)}).empty());
    EXPECT_FALSE(played_ok);
}

} // namespace
} // namespace quillet::engine
