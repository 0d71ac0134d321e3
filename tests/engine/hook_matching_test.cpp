// What the hooks answer for each event, and what they queue, as event scripts against the fake desktop.

#include "common/macro_codes.h"
#include "engine/core/engine.h"
#include "platform/fake/fake_desktop.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace quillet::engine {
namespace {

using platform::FakeClock;
using platform::FakeDesktop;
using platform::Verdict;
using namespace std::chrono_literals;
using test::BlockBuilder;
using test::button_down;
using test::button_up;
using test::extended;
using test::FakeScriptRunner;
using test::injected;
using test::key_down;
using test::key_up;
using test::look_only;
using test::movement;
using test::sys_key_up;
using test::wheel;

// Feeds keyboard and mouse events to the fake desktop's hooks and checks the verdict for each,
// then checks which actions reached the worker. Each bound code opens a path of its own, so the
// recorded program calls show the queue in order. A script is one continuous session: held
// modifiers and consumed presses carry over from line to line, so lines cannot be reordered
// freely. The later tests cover the edges: missing scan codes, modifiers held before the start,
// empty configurations and hooks that fail to install or to go away.
constexpr uint32_t kVkA = 0x41, kScanA = 0x1E;
constexpr uint32_t kVkLCtrl = 0xA2, kVkRCtrl = 0xA3, kVkLShift = 0xA0;

// One event and the verdict it must get; `what` names the line in a failure message.
struct Line {
    std::variant<KeyEvent, MouseEvent> event;
    Verdict expected;
    const char* what;
};

// Bindings must be in the builder before the engine starts. The clock runs in real time, as
// nothing here depends on a threshold.
class HookMatching : public ::testing::Test {
protected:
    // Some tests have stopped the engine themselves, so this may be a second stop.
    void TearDown() override { engine.stop(); }

    // Feeds the lines in order. A missing verdict means that no hook was there to answer, and it
    // ends the script; a wrong verdict is noted and the script goes on.
    void play(const std::vector<Line>& script) {
        for (const Line& line : script) {
            const std::optional<Verdict> verdict = std::holds_alternative<KeyEvent>(line.event)
                                                       ? fake.hooks.feed_keyboard(std::get<KeyEvent>(line.event))
                                                       : fake.hooks.feed_mouse(std::get<MouseEvent>(line.event));
            ASSERT_TRUE(verdict.has_value()) << line.what;
            EXPECT_EQ(*verdict, line.expected) << line.what;
        }
    }

    // Each bound press opens a path naming it, so the queue shows in the shell calls.
    void bind_named(profile_node* p, uint32_t code, const std::u16string& name) { b.bind_path(p, code, 1, name); }

    // Waits in real time for at least `count` calls, then returns every call so far, so that a
    // surplus one that has arrived breaks the comparison.
    std::vector<std::u16string> opened(std::size_t count) {
        EXPECT_TRUE(fake.wait_for([count](const FakeDesktop& f) { return f.programs.calls().size() >= count; }, 5s));
        std::vector<std::u16string> paths;
        for (const auto& call : fake.programs.calls()) {
            paths.push_back(call.path);
        }
        return paths;
    }

    FakeDesktop fake{FakeClock::Kind::real_time};
    FakeScriptRunner scripts;
    Engine engine{fake.desktop(), scripts};
    BlockBuilder b;
};

TEST_F(HookMatching, BoundInputIsConsumedAndQueuedEverythingElsePasses) {
    profile_node* p = b.profile();
    bind_named(p, 0x201, u"left");
    bind_named(p, 0x282, u"wheel");
    // 0x10000 stands for Left Ctrl on top of A's scan code 0x1E. The modifiers must match exactly:
    // the script shows that neither Ctrl+Shift+A nor Right Ctrl+A hits this binding.
    bind_named(p, 0x1001E, u"ctrl+a");
    bind_named(p, 0x20D, u"x2");
    // Scan code 0x4D with 0x4000000 on top for an extended key. That sets the right arrow apart
    // from keypad 6, which reports the same scan code without the extended mark.
    bind_named(p, 0x400004D, u"right arrow");
    engine.start(b.block());

    // Injected and merely shown events are neither matched nor counted as held modifiers. After a
    // Ctrl press made by playback, a real A still counts as A alone and passes.
    play({
        {button_down(MouseButton::left), Verdict::consume, "bound left press"},
        {button_up(MouseButton::left), Verdict::consume, "its release"},
        {button_down(MouseButton::middle), Verdict::pass, "unbound middle"},
        {button_up(MouseButton::middle), Verdict::pass, "unbound middle release"},
        {movement(), Verdict::pass, "movement"},
        {wheel(120), Verdict::consume, "wheel notch"},
        {wheel(120), Verdict::consume, "second notch"},
        {wheel(-120), Verdict::pass, "unbound backward notch"},
        {button_down(MouseButton::x1), Verdict::pass, "X button 1"},
        {button_down(MouseButton::x2), Verdict::consume, "X button 2"},
        {button_up(MouseButton::x2), Verdict::consume, "X button 2 release"},
        {button_up(MouseButton::x1), Verdict::pass, "X button 1 release"},
        {injected(button_down(MouseButton::left)), Verdict::pass, "injected left press"},
        {look_only(button_down(MouseButton::left)), Verdict::pass, "only shown, not handed over"},
        {key_down(kVkA, kScanA), Verdict::pass, "A alone"},
        {key_up(kVkA, kScanA), Verdict::pass, "A alone released"},
        {key_down(kVkLCtrl, 0x1D), Verdict::pass, "Left Ctrl is never consumed"},
        {key_down(kVkA, kScanA), Verdict::consume, "Ctrl+A"},
        {key_up(kVkA, kScanA), Verdict::consume, "Ctrl+A released"},
        {injected(key_down(kVkA, kScanA)), Verdict::pass, "injected Ctrl+A"},
        {key_down(kVkLShift, 0x2A), Verdict::pass, "Shift as well"},
        {key_down(kVkA, kScanA), Verdict::pass, "Ctrl+Shift+A"},
        {key_up(kVkA, kScanA), Verdict::pass, "Ctrl+Shift+A released"},
        {key_up(kVkLShift, 0x2A), Verdict::pass, "Shift up"},
        {key_up(kVkLCtrl, 0x1D), Verdict::pass, "Left Ctrl up"},
        {extended(key_down(kVkRCtrl, 0x1D)), Verdict::pass, "Right Ctrl"},
        {key_down(kVkA, kScanA), Verdict::pass, "Right Ctrl+A"},
        {key_up(kVkA, kScanA), Verdict::pass, "Right Ctrl+A released"},
        {extended(key_up(kVkRCtrl, 0x1D)), Verdict::pass, "Right Ctrl up"},
        {injected(key_down(kVkLCtrl, 0x1D)), Verdict::pass, "Ctrl pressed by playback"},
        {key_down(kVkA, kScanA), Verdict::pass, "does not make a real A into Ctrl+A"},
        {key_up(kVkA, kScanA), Verdict::pass, "A released"},
        {injected(key_up(kVkLCtrl, 0x1D)), Verdict::pass, "playback releases Ctrl"},
        {extended(key_down(0x27, 0x4D)), Verdict::consume, "right arrow"},
        {extended(key_up(0x27, 0x4D)), Verdict::consume, "right arrow released"},
        {key_down(0x66, 0x4D), Verdict::pass, "keypad 6 has the same scan code"},
        {look_only(key_down(kVkLCtrl, 0x1D)), Verdict::pass, "Ctrl press only shown"},
        {key_down(kVkA, kScanA), Verdict::pass, "so A stays alone"},
    });
    // One entry for each consumed press or wheel notch, hence "wheel" twice. The consumed releases
    // queue nothing.
    EXPECT_EQ(opened(6), (std::vector<std::u16string>{u"left", u"wheel", u"wheel", u"x2", u"ctrl+a", u"right arrow"}));
}

// The binding is stored by scan code, but some events carry only a virtual key. The code is then
// taken from the keyboard layout, for the release as well as for the press.
TEST_F(HookMatching, KeyWithoutScanCodeIsLookedUpInTheLayout) {
    bind_named(b.profile(), kScanA, u"a");
    // Only A is made known to the layout. The key 0x42 finds no scan code there, so it matches
    // nothing and passes.
    fake.keyboard.set_scan_code(kVkA, kScanA);
    engine.start(b.block());
    play({{key_down(kVkA, 0), Verdict::consume, "A reported without scan code"},
          {key_up(kVkA, 0), Verdict::consume, "and released"},
          {key_down(0x42, 0), Verdict::pass, "a key the layout does not know"}});
    EXPECT_EQ(opened(1), std::vector<std::u16string>{u"a"});
}

// No press of Shift is ever fed. The engine has to ask for held modifiers when it starts, and from
// then on follow the events: the release clears the bit and A alone no longer matches.
TEST_F(HookMatching, ModifiersHeldAtStartCountUntilTheirReleaseIsSeen) {
    profile_node* p = b.profile();
    bind_named(p, 0x4001E, u"shift+a");
    // Must come before the start, because that is when the key states are asked for.
    fake.keyboard.set_key_held(kVkLShift, true);
    engine.start(b.block());
    EXPECT_EQ(engine.modifier_bits(), kLeftShiftBit);
    play({{key_down(kVkA, kScanA), Verdict::consume, "A while Shift was held at start"},
          {key_up(kVkA, kScanA), Verdict::consume, "released"},
          {key_up(kVkLShift, 0x2A), Verdict::pass, "Shift released"},
          {key_down(kVkA, kScanA), Verdict::pass, "A alone"}});
    // The left and right keys of Ctrl, Shift, Alt and Windows, each asked for once. The exact list
    // also shows that handling the events made no further queries.
    EXPECT_EQ(fake.keyboard.key_state_queries(),
              (std::vector<uint32_t>{0xA2, 0xA3, 0xA0, 0xA1, 0xA4, 0xA5, 0x5B, 0x5C}));
}

TEST_F(HookMatching, AReleaseGetsTheAnswerItsPressGot) {
    // A release that no longer matches (the modifier went up first) still belongs to a consumed press; a release
    // whose press happened before the engine started belongs to no consumed press.
    profile_node* p = b.profile();
    // The release of A comes after Ctrl has gone up, so it no longer matches this code. Its
    // verdict has to come from the remembered press, and that memory is used up by the first
    // release.
    bind_named(p, 0x1001E, u"ctrl+a");
    bind_named(p, 0x207, u"middle");
    engine.start(b.block());
    play({
        {button_up(MouseButton::middle), Verdict::pass, "release of a press made before start"},
        {key_down(kVkLCtrl, 0x1D), Verdict::pass, "Ctrl"},
        {key_down(kVkA, kScanA), Verdict::consume, "Ctrl+A"},
        {key_up(kVkLCtrl, 0x1D), Verdict::pass, "Ctrl up first"},
        {key_up(kVkA, kScanA), Verdict::consume, "A up: its press was consumed"},
        {key_up(kVkA, kScanA), Verdict::pass, "a second release has no consumed press"},
        {key_down(kVkLCtrl, 0x1D), Verdict::pass, "Ctrl again"},
        {sys_key_up(kVkA, kScanA), Verdict::pass, "system release of A with no press"},
    });
}

// Runs the same engine twice, first with no block at all and then with a profile that binds
// nothing. The hooks must answer both times, and the answer is a pass.
TEST_F(HookMatching, EmptyOrNullConfigurationPassesEverything) {
    const profile_node* empty_profile = b.profile();
    // The cast gives both entries of the list the same pointer type, without which the loop's type
    // could not be deduced.
    for (const profile_node* block : {static_cast<const profile_node*>(nullptr), empty_profile}) {
        engine.start(block);
        play({{button_down(MouseButton::left), Verdict::pass, "left"},
              {wheel(120), Verdict::pass, "wheel"},
              {key_down(kVkA, kScanA), Verdict::pass, "A"}});
        // The two cases differ here: no block means no active profile, while a profile without
        // bindings is still active, at index 0.
        EXPECT_EQ(engine.active_profile_index(), block ? std::optional<std::size_t>(0) : std::nullopt);
        engine.stop();
    }
}

TEST_F(HookMatching, AFailedMouseHookLetsMouseInputPassAndShowsInTheResult) {
    bind_named(b.profile(), 0x201, u"left");
    // The first flag is for the keyboard hook and the second for the mouse hook, so only the mouse
    // hook fails.
    fake.hooks.set_install_fails(false, true);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(engine.start(b.block()), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "quillet: the mouse hook cannot be installed; mouse input passes unchanged\n");
    // No verdict at all, which is not the same as a pass: there is no hook to ask. The keyboard
    // hook is installed regardless of the mouse hook's failure.
    EXPECT_FALSE(fake.hooks.feed_mouse(button_down(MouseButton::left)).has_value());
    EXPECT_TRUE(fake.hooks.keyboard_installed());
}

TEST_F(HookMatching, AHookRemovalTheDesktopDidNotConfirmIsReported) {
    bind_named(b.profile(), 0x201, u"left");
    fake.hooks.set_remove_fails(true, false);
    engine.start(b.block());
    ::testing::internal::CaptureStderr();
    // Capturing begins after the start, so the compared text holds only what the stop writes.
    engine.stop();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "quillet: the desktop did not confirm the removal of the keyboard hook in time\n");
    // The missing confirmation leads to a message only. An event fed afterwards finds no hook to
    // answer it.
    EXPECT_FALSE(fake.hooks.feed_keyboard(key_down(kVkA, kScanA)).has_value()) << "the hook is gone all the same";
}

} // namespace
} // namespace quillet::engine
