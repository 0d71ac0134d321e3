// What the hooks answer for each event, and what they queue, as event scripts against the fake desktop.

#include "common/macro_codes.h"
#include "engine/core/engine.h"
#include "platform/fake/fake_platform.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace quillet::engine {
namespace {

using platform::FakePlatform;
using platform::Verdict;
using namespace std::chrono_literals;
using test::key_down;
using test::key_up;
using test::mouse;

constexpr uint32_t kVkA = 0x41, kScanA = 0x1E;
constexpr uint32_t kVkLCtrl = 0xA2, kVkRCtrl = 0xA3, kVkLShift = 0xA0;

struct Line {
    std::variant<KeyboardRecord, MouseRecord> event;
    Verdict expected;
    const char* what;
};

class HookMatching : public ::testing::Test {
protected:
    void TearDown() override { engine.stop(); }

    void play(const std::vector<Line>& script) {
        for (const Line& line : script) {
            const std::optional<Verdict> verdict = std::holds_alternative<KeyboardRecord>(line.event)
                                                       ? fake.feed_keyboard(std::get<KeyboardRecord>(line.event))
                                                       : fake.feed_mouse(std::get<MouseRecord>(line.event));
            ASSERT_TRUE(verdict.has_value()) << line.what;
            EXPECT_EQ(*verdict, line.expected) << line.what;
        }
    }

    // Each bound press opens a path naming it, so the queue shows in the shell calls.
    void bind_named(profile_node* p, uint32_t code, const std::u16string& name) { b.bind_path(p, code, 1, name); }

    std::vector<std::u16string> opened(std::size_t count) {
        EXPECT_TRUE(fake.wait_for([count](const FakePlatform& f) { return f.shell_calls().size() >= count; }, 5s));
        std::vector<std::u16string> paths;
        for (const auto& call : fake.shell_calls()) {
            paths.push_back(call.path);
        }
        return paths;
    }

    FakePlatform fake{FakePlatform::Clock::real_time};
    test::FakeScriptRunner scripts;
    Engine engine{fake, scripts};
    test::BlockBuilder b;
};

TEST_F(HookMatching, BoundInputIsConsumedAndQueuedEverythingElsePasses) {
    profile_node* p = b.profile();
    bind_named(p, 0x201, u"left");
    bind_named(p, 0x282, u"wheel");
    bind_named(p, 0x1001E, u"ctrl+a");
    bind_named(p, 0x20D, u"x2");
    bind_named(p, 0x400004D, u"right arrow");
    engine.start(b.block());

    play({
        {mouse(kWmLButtonDown), Verdict::consume, "bound left press"},
        {mouse(kWmLButtonUp), Verdict::consume, "its release"},
        {mouse(kWmMButtonDown), Verdict::pass, "unbound middle"},
        {mouse(kWmMButtonUp), Verdict::pass, "unbound middle release"},
        {mouse(kWmMouseMove), Verdict::pass, "movement"},
        {mouse(kWmMouseWheel, 120), Verdict::consume, "wheel notch"},
        {mouse(kWmMouseWheel, 120), Verdict::consume, "second notch"},
        {mouse(kWmMouseWheel, 0xFF88), Verdict::pass, "unbound backward notch"},
        {mouse(kWmXButtonDown, 1), Verdict::pass, "X button 1"},
        {mouse(kWmXButtonDown, 2), Verdict::consume, "X button 2"},
        {mouse(kWmXButtonUp, 2), Verdict::consume, "X button 2 release"},
        {mouse(kWmXButtonUp, 1), Verdict::pass, "X button 1 release"},
        {mouse(kWmLButtonDown, 0, kMouseInjected), Verdict::pass, "injected left press"},
        {mouse(kWmLButtonDown, 0, kMouseLowerIlInjected), Verdict::pass, "injected from a lower level"},
        {MouseRecord{1, kWmLButtonDown, 0, 0, 0}, Verdict::pass, "not an action hook code"},
        {key_down(kVkA, kScanA), Verdict::pass, "A alone"},
        {key_up(kVkA, kScanA), Verdict::pass, "A alone released"},
        {key_down(kVkLCtrl, 0x1D), Verdict::pass, "Left Ctrl is never consumed"},
        {key_down(kVkA, kScanA), Verdict::consume, "Ctrl+A"},
        {key_up(kVkA, kScanA), Verdict::consume, "Ctrl+A released"},
        {key_down(kVkA, kScanA, kKeyInjected), Verdict::pass, "injected Ctrl+A"},
        {key_down(kVkLShift, 0x2A), Verdict::pass, "Shift as well"},
        {key_down(kVkA, kScanA), Verdict::pass, "Ctrl+Shift+A"},
        {key_up(kVkA, kScanA), Verdict::pass, "Ctrl+Shift+A released"},
        {key_up(kVkLShift, 0x2A), Verdict::pass, "Shift up"},
        {key_up(kVkLCtrl, 0x1D), Verdict::pass, "Left Ctrl up"},
        {key_down(kVkRCtrl, 0x1D, kKeyExtended), Verdict::pass, "Right Ctrl"},
        {key_down(kVkA, kScanA), Verdict::pass, "Right Ctrl+A"},
        {key_up(kVkA, kScanA), Verdict::pass, "Right Ctrl+A released"},
        {key_up(kVkRCtrl, 0x1D, kKeyExtended), Verdict::pass, "Right Ctrl up"},
        {key_down(kVkLCtrl, 0x1D, kKeyInjected), Verdict::pass, "Ctrl pressed by playback"},
        {key_down(kVkA, kScanA), Verdict::pass, "does not make a real A into Ctrl+A"},
        {key_up(kVkA, kScanA), Verdict::pass, "A released"},
        {key_up(kVkLCtrl, 0x1D, kKeyInjected), Verdict::pass, "playback releases Ctrl"},
        {key_down(0x27, 0x4D, kKeyExtended), Verdict::consume, "right arrow"},
        {key_up(0x27, 0x4D, kKeyExtended), Verdict::consume, "right arrow released"},
        {key_down(0x66, 0x4D), Verdict::pass, "keypad 6 has the same scan code"},
        {KeyboardRecord{1, kWmKeyDown, kVkLCtrl, 0x1D, 0, 0}, Verdict::pass, "Ctrl press not reported as an action"},
        {key_down(kVkA, kScanA), Verdict::pass, "so A stays alone"},
    });
    EXPECT_EQ(opened(6), (std::vector<std::u16string>{u"left", u"wheel", u"wheel", u"x2", u"ctrl+a", u"right arrow"}));
}

TEST_F(HookMatching, KeyWithoutScanCodeIsLookedUpInTheLayout) {
    bind_named(b.profile(), kScanA, u"a");
    fake.set_scan_code(kVkA, kScanA);
    engine.start(b.block());
    play({{key_down(kVkA, 0), Verdict::consume, "A reported without scan code"},
          {key_up(kVkA, 0), Verdict::consume, "and released"},
          {key_down(0x42, 0), Verdict::pass, "a key the layout does not know"}});
    EXPECT_EQ(opened(1), std::vector<std::u16string>{u"a"});
}

TEST_F(HookMatching, ModifiersHeldAtStartCountUntilTheirReleaseIsSeen) {
    profile_node* p = b.profile();
    bind_named(p, 0x4001E, u"shift+a");
    fake.set_key_held(kVkLShift, true);
    engine.start(b.block());
    EXPECT_EQ(engine.modifier_bits(), kLeftShiftBit);
    play({{key_down(kVkA, kScanA), Verdict::consume, "A while Shift was held at start"},
          {key_up(kVkA, kScanA), Verdict::consume, "released"},
          {key_up(kVkLShift, 0x2A), Verdict::pass, "Shift released"},
          {key_down(kVkA, kScanA), Verdict::pass, "A alone"}});
    EXPECT_EQ(fake.key_state_queries(), (std::vector<uint32_t>{0xA2, 0xA3, 0xA0, 0xA1, 0xA4, 0xA5, 0x5B, 0x5C}));
}

TEST_F(HookMatching, AReleaseGetsTheAnswerItsPressGot) {
    // A release that no longer matches (the modifier went up first) still belongs to a consumed press; a release
    // whose press happened before the engine started belongs to no consumed press.
    profile_node* p = b.profile();
    bind_named(p, 0x1001E, u"ctrl+a");
    bind_named(p, 0x207, u"middle");
    engine.start(b.block());
    play({
        {mouse(kWmMButtonUp), Verdict::pass, "release of a press made before start"},
        {key_down(kVkLCtrl, 0x1D), Verdict::pass, "Ctrl"},
        {key_down(kVkA, kScanA), Verdict::consume, "Ctrl+A"},
        {key_up(kVkLCtrl, 0x1D), Verdict::pass, "Ctrl up first"},
        {key_up(kVkA, kScanA), Verdict::consume, "A up: its press was consumed"},
        {key_up(kVkA, kScanA), Verdict::pass, "a second release has no consumed press"},
        {key_down(kVkLCtrl, 0x1D), Verdict::pass, "Ctrl again"},
        {test::sys_key_up(kVkA, kScanA), Verdict::pass, "system release of A with no press"},
    });
}

TEST_F(HookMatching, EmptyOrNullConfigurationPassesEverything) {
    const profile_node* empty_profile = b.profile();
    for (const profile_node* block : {static_cast<const profile_node*>(nullptr), empty_profile}) {
        engine.start(block);
        play({{mouse(kWmLButtonDown), Verdict::pass, "left"},
              {mouse(kWmMouseWheel, 120), Verdict::pass, "wheel"},
              {key_down(kVkA, kScanA), Verdict::pass, "A"}});
        EXPECT_EQ(engine.active_profile_index(), block ? std::optional<std::size_t>(0) : std::nullopt);
        engine.stop();
    }
}

TEST_F(HookMatching, AFailedMouseHookLetsMouseInputPassAndShowsInTheResult) {
    bind_named(b.profile(), 0x201, u"left");
    fake.set_hook_install_fails(false, true);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(engine.start(b.block()), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "quillet: the mouse hook cannot be installed; mouse input passes unchanged\n");
    EXPECT_FALSE(fake.feed_mouse(mouse(kWmLButtonDown)).has_value());
    EXPECT_TRUE(fake.keyboard_hook_installed());
}

TEST_F(HookMatching, AHookRemovalTheDesktopDidNotConfirmIsReported) {
    bind_named(b.profile(), 0x201, u"left");
    fake.set_hook_remove_fails(true, false);
    engine.start(b.block());
    ::testing::internal::CaptureStderr();
    engine.stop();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "quillet: the desktop did not confirm the removal of the keyboard hook in time\n");
    EXPECT_FALSE(fake.feed_keyboard(key_down(kVkA, kScanA)).has_value()) << "the hook is gone all the same";
}

} // namespace
} // namespace quillet::engine
