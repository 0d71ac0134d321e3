// What the worker does for each Engine action code.

#include "engine/core/actions.h"
#include "platform/fake/fake_desktop.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace quillet::engine {
namespace {

using platform::FakeClock;
using platform::FakeDesktop;
using platform::InjectedInput;
using platform::Opening;

class Actions : public ::testing::Test {
protected:
    // Runs the action directly on the test's thread, so its effects can be checked as soon as this
    // returns.
    void run(const binding_node& binding, uint32_t time = 0) { run_binding(copy_binding(binding), time, context); }

    FakeDesktop fake{FakeClock::Kind::virtual_time};
    test::FakeScriptRunner scripts;
    StopSignal stop;
    std::atomic<bool> script_running{false};
    // Members are initialised in the order of declaration, so desktop and context must stay below
    // the objects they are built from.
    const platform::Desktop desktop = fake.desktop();
    ActionContext context{desktop, scripts, stop, script_running};
    test::BlockBuilder b;
    // The builder owns this node, so b has to be declared before it.
    profile_node* p = b.profile();
};

// Action 1 opens a file and action 3 a folder. An empty path opens nothing, which is why four runs
// leave only two calls.
TEST_F(Actions, ShellVerbsOpenTheTargetPath) {
    run(*b.bind_path(p, 0x207, 1, u"C:\\Program Files\\App\\app.exe"));
    run(*b.bind_path(p, 0x207, 3, u"D:\\\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b"));
    run(*b.bind_path(p, 0x207, 1, u""));
    run(*b.bind_path(p, 0x207, 3, u""));
    const auto calls = fake.programs.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].what, Opening::file);
    EXPECT_EQ(calls[0].path, u"C:\\Program Files\\App\\app.exe");
    EXPECT_EQ(calls[1].what, Opening::folder);
    EXPECT_EQ(calls[1].path, u"D:\\\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b");
}

TEST_F(Actions, PastePutsTheTextOnTheClipboardThenSendsCtrlV) {
    // The clock at 12345 and the event time of 777 are both nonzero, so the check for time 0 below
    // would notice either of them leaking into the injected keys.
    fake.clock.advance_ms(12345);
    run(*b.bind_paste(p, 0x207, u"abc \u0436"), 777);
    EXPECT_EQ(fake.clipboard.writes(), std::vector<std::u16string>{u"abc \u0436"});
    const auto inputs = fake.output.injected();
    ASSERT_EQ(inputs.size(), 4u);
    // Ctrl (0x11) encloses V (0x56): Ctrl down, V down, V up, Ctrl up.
    const uint16_t keys[4] = {0x11, 0x56, 0x56, 0x11};
    const bool releases[4] = {false, false, true, true};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(inputs[i].kind, InjectedInput::Kind::key);
        EXPECT_FALSE(inputs[i].by_scan_code) << "by virtual key";
        EXPECT_EQ(inputs[i].vk, keys[i]);
        EXPECT_EQ(inputs[i].scan, 0u);
        EXPECT_EQ(inputs[i].release, releases[i]);
        EXPECT_EQ(inputs[i].time, 0u);
    }
    // In one hand-over, so that no other input comes between Ctrl and V.
    for (const platform::FakeOutput::Injected& record : fake.output.injected_records()) {
        EXPECT_EQ(record.burst, 0u);
    }
}

TEST_F(Actions, NothingToPasteOrNoClipboardSendsNothing) {
    run(*b.bind_paste(p, 0x207, u""));
    // If the text cannot be placed on the clipboard, sending Ctrl+V anyway would paste whatever
    // was there before.
    fake.clipboard.set_fails(true);
    run(*b.bind_paste(p, 0x207, u"abc"));
    EXPECT_TRUE(fake.clipboard.writes().empty());
    EXPECT_TRUE(fake.output.injected().empty());
}

TEST_F(Actions, AFullPasteTextWithoutZeroUnitStopsAtTheField) {
    // Uses bind and fills the field by hand, because bind_paste leaves the last unit zero and
    // could not produce an unterminated text.
    binding_node* binding = b.bind(p, 0x207, 4);
    // Only the even bytes are written; the odd ones stay zero from bind, so on a little-endian
    // machine each pair reads as one u'x' and no zero unit is left in the field.
    for (std::size_t i = 0; i < kTextBytes; i += 2) {
        binding->text[i] = 'x';
    }
    EXPECT_EQ(paste_text_of(*binding), std::u16string(kTextBytes / 2, u'x'));
    // The same field read as a script holds single bytes, so the limit is kTextBytes characters
    // instead of half as many.
    std::memset(binding->text, 'y', kTextBytes);
    EXPECT_EQ(script_text_of(*binding), std::string(kTextBytes, 'y'));
}

TEST_F(Actions, MacroPlaysItsStepsUnderPreciseTiming) {
    // Starts at -1 so that an observer that never ran cannot be mistaken for a depth of 0.
    int depth_while_injecting = -1;
    fake.output.set_observer([&](const InjectedInput&) { depth_while_injecting = fake.timer_resolution.depth(); });
    run(*b.bind_macro(p, 0x207, {test::key(0x201), test::key(0x1000201)}), 42);
    ASSERT_EQ(fake.output.injected().size(), 2u);
    EXPECT_EQ(fake.output.injected()[0].kind, InjectedInput::Kind::button);
    EXPECT_EQ(fake.output.injected()[0].button, MouseButton::left);
    EXPECT_FALSE(fake.output.injected()[0].release);
    EXPECT_EQ(fake.output.injected()[0].time, 42u);
    // The finer timer resolution is held while the steps are injected and given back afterwards,
    // as the depth of 0 below shows.
    EXPECT_EQ(depth_while_injecting, 1);
    EXPECT_EQ(fake.timer_resolution.depth(), 0);
}

TEST_F(Actions, ScriptsGoToTheScriptRunner) {
    run(*b.bind_script(p, 0x207, "print('\xd0\xbf\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82')\n"));
    // An empty script is not handed to the runner, so only the first one is recorded.
    run(*b.bind_script(p, 0x207, ""));
    EXPECT_EQ(scripts.scripts(),
              std::vector<std::string>{"print('\xd0\xbf\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82')\n"});
    EXPECT_FALSE(script_running.load());
}

TEST_F(Actions, AScriptThatEndsWithAnErrorIsReported) {
    test::FakeScriptRunner failing{test::FakeScriptRunner::Mode::fail_at_once};
    // Shares the stop signal and the running flag with the fixture but swaps in a runner whose run
    // returns -1.
    ActionContext with_failing{desktop, failing, stop, script_running};
    ::testing::internal::CaptureStderr();
    run_binding(copy_binding(*b.bind_script(p, 0x207, "1/0\n")), 0, with_failing);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "quillet: a bound script ended with an error\n");
}

TEST_F(Actions, CodesWithoutAnActionOrWithoutTheirFieldDoNothing) {
    // Code 2 plays a macro, but bind_path fills in only the path, so there are no steps to play.
    // The other codes have no action, and the valid path would expose one that was wrongly treated
    // as an opening.
    for (int32_t code : {0, 6, 9, -1, 2}) {
        binding_node* binding = b.bind_path(p, 0x207, code, u"C:\\app.exe");
        run(*binding);
    }
    EXPECT_TRUE(fake.programs.calls().empty());
    EXPECT_TRUE(fake.output.injected().empty());
    EXPECT_TRUE(fake.clipboard.writes().empty());
    EXPECT_TRUE(scripts.scripts().empty());
    EXPECT_EQ(fake.timer_resolution.depth(), 0);
}

} // namespace
} // namespace quillet::engine
