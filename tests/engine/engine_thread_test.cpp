// The engine with its real worker thread, against the fake desktop in real time.

#include "common/macro_codes.h"
#include "engine/core/engine.h"
#include "platform/fake/fake_desktop.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace quillet::engine {
namespace {

using platform::FakeClock;
using platform::FakeDesktop;
using platform::Verdict;
using namespace std::chrono_literals;
using test::key;

using test::pause;

// Longest time a wait may take before its test fails. The waits return as soon as their condition
// holds, so a passing run doesn't spend it.
constexpr auto kPatience = 10s;

// Each test steers the fake desktop, feeds input to its hooks as a user would, and then checks
// what the engine answered, injected or opened. The engine's worker runs on its own thread, so a
// result that depends on it is awaited first, through eventually or the desktop's own waits, and
// checked afterwards.
class EngineThreads : public ::testing::Test {
protected:
    // Also runs after a failed ASSERT has left the test early. The block builder is declared last
    // and so destroyed first; stopping here ends the run before the block's records go.
    void TearDown() override { engine.stop(); }

    // Polls once a millisecond, for state that the fake desktop's own waits don't cover. The
    // condition is tested before the deadline, so one that already holds returns true without
    // sleeping.
    template <typename Condition>
    static bool eventually(Condition condition) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    std::optional<std::size_t> active() const { return engine.active_profile_index(); }
    // Compares places in the block's list. An engine that isn't running has no active index, so
    // this can't succeed after stop.
    bool active_becomes(const profile_node* profile) {
        return eventually([&] { return active() == b.index_of(profile); });
    }

    // Started with a standard profile that binds the middle button and one for game.exe that binds the first side
    // button, an editor in front.
    std::pair<profile_node*, profile_node*> start_standard_and_game() {
        profile_node* standard = b.profile(u"", true);
        b.bind(standard, kMiddleButton, 0);
        profile_node* game = b.profile(u"game.exe");
        b.bind(game, kXButton1, 0);
        // Set before start, so that the first look at the foreground finds a window that matches
        // no named profile and the standard profile is active from the beginning.
        fake.foreground.set_foreground(1, u"/usr/bin/editor");
        engine.start(b.block());
        return {standard, game};
    }

    std::vector<uint16_t> injected_scans() {
        std::vector<uint16_t> scans;
        for (const auto& in : fake.output.injected()) {
            // Packs the direction into bit 0x100, so one list shows codes and order together: scan
            // 0x10 pressed gives 0x10, released gives 0x110. Scan codes must stay below 0x100 for
            // this to be unambiguous.
            scans.push_back(static_cast<uint16_t>(in.scan | (in.release ? 0x100 : 0)));
        }
        return scans;
    }

    FakeDesktop fake{FakeClock::Kind::real_time};
    test::FakeScriptRunner scripts;
    // Declared after the desktop and the runner it is built from, so it is constructed after them
    // and destroyed before them.
    Engine engine{fake.desktop(), scripts};
    test::BlockBuilder b;
};

TEST_F(EngineThreads, SecondStartKeepsTheFirstConfigurationAndStopTwiceIsHarmless) {
    profile_node* first = b.profile();
    b.bind(first, 0x207, 0);
    test::BlockBuilder other;
    other.profile();

    // A successful start returns a handle other than 0 and 1. The value 1 is the answer of a start
    // on an engine that already runs, as the next start shows.
    const int32_t handle = engine.start(b.block());
    EXPECT_NE(handle, 0);
    EXPECT_NE(handle, 1);
    EXPECT_EQ(engine.start(other.block()), 1);
    EXPECT_EQ(active(), b.index_of(first));
    // One published set, with the first block's code, shows that the refused start reached neither
    // the hooks nor the active profile.
    EXPECT_EQ(fake.hooks.bound_code_sets(), std::vector<std::vector<uint32_t>>{{0x207}});
    EXPECT_EQ(fake.hooks.keyboard_scope(), platform::HookScope::bound_codes);
    EXPECT_EQ(fake.hooks.mouse_scope(), platform::HookScope::bound_codes);

    engine.stop();
    engine.stop();
    EXPECT_FALSE(engine.running());
    EXPECT_EQ(active(), std::nullopt);
    using H = platform::FakeInputHooks::Call;
    // The whole call history is compared, so a second stop that removed the hooks again would show
    // up as extra entries.
    EXPECT_EQ(fake.hooks.calls(),
              (std::vector<H>{H::keyboard_installed, H::mouse_installed, H::keyboard_removed, H::mouse_removed}));
    // With the hooks gone there is no verdict at all, which is different from a hook that answers
    // pass.
    EXPECT_FALSE(fake.hooks.feed_mouse(test::button_down(MouseButton::middle)).has_value());

    // After stop the engine can be started with another block. That block's one profile isn't
    // marked current, yet it becomes active at index 0.
    EXPECT_NE(engine.start(other.block()), 1);
    EXPECT_EQ(active(), 0u);
}

TEST_F(EngineThreads, QueuedPressesRunOneAfterTheOtherInPressOrder) {
    profile_node* p = b.profile();
    // The code 0x1000010 is the release of scan 0x10, seen below as 0x110. The pause keeps the
    // first macro busy for a while, so that later presses can arrive before it has ended.
    b.bind_macro(p, kMiddleButton, {key(0x10), pause(20), key(0x1000010)});
    b.bind_macro(p, kXButton1, {key(0x11), key(0x1000011)});
    engine.start(b.block());
    for (const MouseEvent& r : {test::button_down(MouseButton::middle), test::button_up(MouseButton::middle),
                                test::button_down(MouseButton::x1), test::button_up(MouseButton::x1),
                                test::button_down(MouseButton::middle), test::button_up(MouseButton::middle)}) {
        // Releases are consumed like their presses but run nothing: three presses of two-key
        // macros give exactly the six inputs awaited below.
        EXPECT_EQ(fake.hooks.feed_mouse(r), Verdict::consume);
    }
    ASSERT_TRUE(fake.wait_for_injected(6, kPatience));
    // A second press that overtook the first macro's pause would put 0x11 between 0x10 and 0x110.
    EXPECT_EQ(injected_scans(), (std::vector<uint16_t>{0x10, 0x110, 0x11, 0x111, 0x10, 0x110}));
}

TEST_F(EngineThreads, APressWakesTheIdleWorker) {
    b.bind_macro(b.profile(), kMiddleButton, {key(0x10)});
    engine.start(b.block());
    // The worker has looked at the foreground window once: it is about to sleep, or sleeps.
    ASSERT_TRUE(fake.wait_for([](const FakeDesktop& f) { return f.foreground.window_queries() >= 2; }, kPatience));
    fake.hooks.feed_mouse(test::button_down(MouseButton::middle));
    ASSERT_TRUE(fake.wait_for_injected(1, kPatience));
    // The idle wait that the press ended reports being woken, rather than running out.
    ASSERT_TRUE(fake.wait_for(
        [](const FakeDesktop& f) {
            // Other waits may be on record as well, so one woken entry anywhere in the list is
            // enough.
            for (const auto& w : f.clock.waits()) {
                if (w.woken) {
                    return true;
                }
            }
            return false;
        },
        kPatience));
}

TEST_F(EngineThreads, ActiveProfileFollowsTheForegroundExecutable) {
    profile_node* standard = b.profile(u"", true);
    b.bind(standard, kMiddleButton, 0);
    profile_node* game = b.profile(u"game.exe");
    b.bind(game, kXButton1, 0);
    b.bind(game, kXButton2, 0);
    fake.foreground.set_foreground(1, u"C:\\Windows\\notepad.exe");
    engine.start(b.block());
    EXPECT_EQ(active(), b.index_of(standard));

    // The profile is named game.exe and the path ends in GAME.EXE, so the match must ignore case
    // as well as the folder.
    fake.foreground.set_foreground(2, u"C:\\Games\\GAME.EXE");
    ASSERT_TRUE(active_becomes(game));
    // The new codes reach the hooks separately from the change of the active index, so they are
    // awaited on their own. The first set comes from start, the second from this switch.
    ASSERT_TRUE(fake.wait_for([](const FakeDesktop& f) { return f.hooks.bound_code_sets().size() == 2; }, kPatience));
    EXPECT_EQ(fake.hooks.bound_code_sets().back(), (std::vector<uint32_t>{kXButton1, kXButton2}));
    // The middle button is bound only in the standard profile, so it must go through to the
    // application while the game is active.
    EXPECT_EQ(fake.hooks.feed_mouse(test::button_down(MouseButton::middle)), Verdict::pass);
    EXPECT_EQ(fake.hooks.feed_mouse(test::button_down(MouseButton::x2)), Verdict::consume);

    // A game in a folder named like the profile's executable does not count; only file names are compared.
    fake.foreground.set_foreground(3, u"C:\\game.exe\\launcher.exe");
    ASSERT_TRUE(active_becomes(standard));
    fake.foreground.set_foreground(4, u"");
    // The right outcome is that nothing changes, which can't be waited for. Three poll periods
    // give the worker time to react wrongly to the empty path.
    std::this_thread::sleep_for(3 * std::chrono::milliseconds(Engine::kIdlePollMs));
    EXPECT_EQ(active(), b.index_of(standard));
}

// Where the desktop names only an app_id (a wlroots desktop without IPC), the profile follows it.
TEST_F(EngineThreads, ActiveProfileFollowsTheAppIdWhereNoExecutableIsNamed) {
    profile_node* standard = b.profile(u"", true);
    profile_node* foot = b.profile(u"/usr/bin/foot");
    b.bind(foot, kXButton1, 0);
    // With no executable path the app_id decides, and this one matches no profile, so the standard
    // one stays.
    fake.foreground.set_foreground(1, u"", u"org.gnome.Nautilus");
    engine.start(b.block());
    EXPECT_EQ(active(), b.index_of(standard));

    // The profile's path is /usr/bin/foot and the app_id is foot.desktop: they match on the file
    // name foot, with the .desktop ending left aside.
    fake.foreground.set_foreground(2, u"", u"foot.desktop");
    ASSERT_TRUE(active_becomes(foot));
    fake.foreground.set_foreground(3, u"/usr/bin/kitty", u"foot");
    ASSERT_TRUE(active_becomes(standard)) << "a named executable counts before the app_id";
}

TEST_F(EngineThreads, AnIdleWorkerSleepsUntilTheForegroundChanges) {
    b.profile(u"", true);
    profile_node* game = b.profile(u"game.exe");
    fake.foreground.set_foreground(1, u"/usr/bin/editor");
    engine.start(b.block());
    EXPECT_TRUE(fake.foreground.watched());
    // One look at start, one by the worker before it first sleeps.
    ASSERT_TRUE(fake.wait_for([](const FakeDesktop& f) { return f.foreground.window_queries() == 2; }, kPatience));
    // A worker that polled would have looked about four more times in this span, and the query
    // count would have moved past 2.
    std::this_thread::sleep_for(4 * std::chrono::milliseconds(Engine::kIdlePollMs));
    EXPECT_EQ(fake.foreground.window_queries(), 2) << "the idle worker woke while nothing changed";
    // A wait is recorded when it ends. The worker is asleep in its first one, so the list is still
    // empty.
    EXPECT_TRUE(fake.clock.waits().empty());

    fake.foreground.set_foreground(2, u"/opt/game.exe");
    ASSERT_TRUE(active_becomes(game));
    const auto waits = fake.clock.waits();
    ASSERT_FALSE(waits.empty());
    // The first wait on record is the one just ended: it had no deadline, so only the foreground
    // change could end it.
    EXPECT_EQ(waits.front().deadline_ms, platform::kNoDeadline);
    EXPECT_TRUE(waits.front().woken);

    engine.stop();
    EXPECT_FALSE(fake.foreground.watched()) << "stop ends the watch";
    // A watch left in place would now signal the stopped run's freed state.
    fake.foreground.set_foreground(3, u"/usr/bin/editor");
}

TEST_F(EngineThreads, OnADesktopThatDoesNotAnnounceTheForegroundTheIdleWorkerLooksEveryPollPeriod) {
    // Must come before start, which is when the engine tries to set up its watch.
    fake.foreground.set_watch_available(false);
    b.profile(u"", true);
    engine.start(b.block());
    EXPECT_FALSE(fake.foreground.watched());
    ASSERT_TRUE(fake.wait_for([](const FakeDesktop& f) { return f.clock.waits().size() >= 3; }, kPatience));
    for (const auto& wait : fake.clock.waits()) {
        // The deadline is taken a moment before the wait begins.
        EXPECT_LE(wait.deadline_ms, wait.called_at_ms + Engine::kIdlePollMs);
        // Allows 5 ms between computing the deadline and entering the wait. Together with the
        // check above, each deadline lies between 5 ms short of a full poll period and exactly one
        // period after the wait began.
        EXPECT_GE(wait.deadline_ms + 5, wait.called_at_ms + Engine::kIdlePollMs);
    }
    // One look at start and one before each of the three recorded waits make at least four.
    EXPECT_GE(fake.foreground.window_queries(), 4);
}

// The same foreground changes give the same active profiles, and the same answers to a press, whether the desktop
// announces them or the idle worker looks for itself.
class ForegroundFollowing : public EngineThreads, public ::testing::WithParamInterface<bool> {};

TEST_P(ForegroundFollowing, TheActiveProfileFollowsEveryChange) {
    fake.foreground.set_watch_available(GetParam());
    const auto [standard, game] = start_standard_and_game();

    // Covers changes into and out of the game, a change between two windows that both match it (4
    // to 5), a window without a path and no window at all. The last two must fall back to the
    // standard profile.
    const struct {
        platform::WindowId window;
        const char16_t* executable;
        const profile_node* active;
    } script[] = {
        {2, u"/opt/game.exe", game},
        {3, u"/usr/bin/editor", standard},
        {4, u"/opt/GAME.EXE", game},
        {5, u"/opt/game.exe", game},
        {6, u"", standard},
        {7, u"/opt/game.exe", game},
        {platform::kNoWindow, u"", standard},
    };
    for (const auto& step : script) {
        SCOPED_TRACE(step.window);
        fake.foreground.set_foreground(step.window, step.executable);
        ASSERT_TRUE(active_becomes(step.active));
        // The first side button is bound only in the game's profile, so its verdict tells which
        // profile the hooks answer from.
        const Verdict x_button = step.active == game ? Verdict::consume : Verdict::pass;
        EXPECT_EQ(fake.hooks.feed_mouse(test::button_down(MouseButton::x1)), x_button);
        EXPECT_EQ(fake.hooks.feed_mouse(test::button_up(MouseButton::x1)), x_button);
        const std::vector<uint32_t> bound{step.active == game ? kXButton1 : kMiddleButton};
        // Looks at the last published set rather than at the number of sets, because the step from
        // window 4 to 5 stays in the same profile and need not publish anything.
        ASSERT_TRUE(
            fake.wait_for([&](const FakeDesktop& f) { return f.hooks.bound_code_sets().back() == bound; }, kPatience));
    }
}

INSTANTIATE_TEST_SUITE_P(AnnouncedOrLookedFor, ForegroundFollowing, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // The parameter goes straight to set_watch_available, so true is the
                             // desktop that announces changes.
                             return info.param ? "Announced" : "LookedFor";
                         });

TEST_F(EngineThreads, AProfileSwitchBetweenPressAndReleaseStrandsNothing) {
    const auto [standard, game] = start_standard_and_game();

    // The two buttons cover both cases: the standard profile binds the middle button and consumes
    // it, while the side button is unbound there and passes.
    EXPECT_EQ(fake.hooks.feed_mouse(test::button_down(MouseButton::middle)), Verdict::consume);
    EXPECT_EQ(fake.hooks.feed_mouse(test::button_down(MouseButton::x1)), Verdict::pass);
    fake.foreground.set_foreground(2, u"/opt/game.exe");
    ASSERT_TRUE(active_becomes(game));
    // A release follows the verdict of its press, not the profile active now. Otherwise the
    // application would get a release without a press, or keep a button held down.
    EXPECT_EQ(fake.hooks.feed_mouse(test::button_up(MouseButton::middle)), Verdict::consume)
        << "its press was consumed";
    EXPECT_EQ(fake.hooks.feed_mouse(test::button_up(MouseButton::x1)), Verdict::pass)
        << "its press reached the application";

    EXPECT_EQ(fake.hooks.feed_mouse(test::button_down(MouseButton::x1)), Verdict::consume);
    fake.foreground.set_foreground(3, u"/usr/bin/editor");
    ASSERT_TRUE(active_becomes(standard));
    // The same rule in the other direction: the standard profile doesn't bind this button, but the
    // game consumed its press.
    EXPECT_EQ(fake.hooks.feed_mouse(test::button_up(MouseButton::x1)), Verdict::consume);
}

TEST_F(EngineThreads, AHeldKeyKeepsItsAnswerThroughAutoRepeatAcrossAProfileSwitch) {
    profile_node* standard = b.profile(u"", true);
    b.bind_path(standard, 0x1E, 1, u"a"); // A
    profile_node* game = b.profile(u"game.exe");
    b.bind_path(game, 0x30, 1, u"b"); // B
    fake.foreground.set_foreground(1, u"/usr/bin/editor");
    engine.start(b.block());

    EXPECT_EQ(fake.hooks.feed_keyboard(test::key_down(0x41, 0x1E)), Verdict::consume);
    // B is bound only in the game, so this press passes, and its repeat after the switch must pass
    // too although the game binds B by then.
    EXPECT_EQ(fake.hooks.feed_keyboard(test::key_down(0x42, 0x30)), Verdict::pass);
    fake.foreground.set_foreground(2, u"/opt/game.exe");
    ASSERT_TRUE(active_becomes(game));
    EXPECT_EQ(fake.hooks.feed_keyboard(test::key_down(0x41, 0x1E)), Verdict::consume) << "repeat of a consumed press";
    EXPECT_EQ(fake.hooks.feed_keyboard(test::key_down(0x42, 0x30)), Verdict::pass) << "repeat of a press that passed";
    EXPECT_EQ(fake.hooks.feed_keyboard(test::key_up(0x41, 0x1E)), Verdict::consume);
    EXPECT_EQ(fake.hooks.feed_keyboard(test::key_up(0x42, 0x30)), Verdict::pass);
    // The release has ended the earlier press, so this one is judged afresh by the game's profile.
    EXPECT_EQ(fake.hooks.feed_keyboard(test::key_down(0x42, 0x30)), Verdict::consume) << "a new press of B";
    EXPECT_EQ(fake.hooks.feed_keyboard(test::key_down(0x42, 0x30)), Verdict::consume) << "its repeat is queued too";
    EXPECT_EQ(fake.hooks.feed_keyboard(test::key_up(0x42, 0x30)), Verdict::consume);
    ASSERT_TRUE(fake.wait_for([](const FakeDesktop& f) { return f.programs.calls().size() >= 3; }, kPatience));
    std::vector<std::u16string> opened;
    for (const auto& call : fake.programs.calls()) {
        opened.push_back(call.path);
    }
    // The first press of A opens a, and the new press of B and its repeat open b twice. The repeat
    // of A after the switch is consumed, but the game has no binding for it to run.
    EXPECT_EQ(opened, (std::vector<std::u16string>{u"a", u"b", u"b"})) << "the repeat in the game binds nothing";
}

TEST_F(EngineThreads, TheProfileChangesOnlyOnceTheQueueIsDrained) {
    profile_node* standard = b.profile(u"", true);
    // The key is held for 600 ms, which leaves a wide window in which the macro is surely still
    // running.
    b.bind_macro(standard, kMiddleButton, {key(0x10), pause(600), key(0x1000010)});
    profile_node* game = b.profile(u"game.exe");
    engine.start(b.block());
    fake.hooks.feed_mouse(test::button_down(MouseButton::middle));
    ASSERT_TRUE(fake.wait_for_injected(1, kPatience));
    fake.foreground.set_foreground(2, u"C:\\game.exe");
    // Long enough for a switch that didn't wait for the queue to show, yet well inside the macro's
    // pause.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(active(), b.index_of(standard));
    // The second input is the key's release, the macro's last step. With it the queue is empty and
    // the switch may go ahead.
    ASSERT_TRUE(fake.wait_for_injected(2, kPatience));
    EXPECT_TRUE(active_becomes(game));
}

TEST_F(EngineThreads, StopEndsALongMacroAtOnceAndDropsWhatIsQueued) {
    b.bind_macro(b.profile(), kMiddleButton, {key(0x1E), pause(60000), key(0x100001E), key(0x30)});
    engine.start(b.block());
    fake.hooks.feed_mouse(test::button_down(MouseButton::middle));
    // This second press waits in the queue behind the 60-second pause; it is the one that stop has
    // to drop.
    fake.hooks.feed_mouse(test::button_down(MouseButton::middle));
    ASSERT_TRUE(fake.wait_for_injected(1, kPatience));

    const auto before = std::chrono::steady_clock::now();
    engine.stop();
    // Half the macro's pause: generous for a slow machine, but out of reach for a stop that sat
    // the pause out.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 30s) << "stop waited for the pause";
    // The macro never gets past its pause, so 0x11E comes from stop letting go of the held key.
    // The later 0x30 and the queued press leave no trace.
    EXPECT_EQ(injected_scans(), (std::vector<uint16_t>{0x1E, 0x11E})) << "the held key is released";
    EXPECT_EQ(fake.timer_resolution.depth(), 0);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(fake.output.injected().size(), 2u) << "nothing runs after stop";
}

// Tells when the last holder of what it is given lets go of it.
class LastRelease {
public:
    // Nothing is deleted: the deleter only reports that the last copy is gone, and the address
    // serves merely as something to point at. This object must outlive each copy, because the
    // deleter uses its mutex and condition variable.
    std::shared_ptr<const void> owner() {
        return std::shared_ptr<const void>(&released_, [this](const void*) {
            std::lock_guard<std::mutex> lock(mutex_);
            released_ = true;
            // Notified under the lock, so a waiter can't return and destroy the condition variable
            // while this call is still using it.
            cv_.notify_all();
        });
    }
    bool wait(std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(mutex_);
        // The flag is tested as well, so a release that came before the wait still counts.
        return cv_.wait_for(lock, timeout, [&] { return released_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
};

TEST_F(EngineThreads, AWorkerLeftBehindReadsOnlyItsOwnCopyOfTheBlockAndKeepsItsOwnerAlive) {
    LastRelease desktop;
    auto owned = std::make_unique<test::BlockBuilder>();
    owned->bind(owned->profile(u"", true), kMiddleButton, 0);
    profile_node* game = owned->profile(u"game.exe");
    owned->bind(game, kXButton1, 0);
    owned->bind(game, kXButton2, 0);
    // Outlasts the stop limit by half a second, so stop has to give up on the worker instead of
    // seeing it end.
    const auto hold = Engine::kStopLimit + 500ms;
    {
        // A local engine, so that it can be destroyed while its worker still hangs. The worker
        // must then keep the owner passed here alive by itself.
        Engine engine{fake.desktop(), scripts, desktop.owner()};
        engine.start(owned->block());
        // The worker's next look at the foreground window hangs well past the stop bound.
        fake.foreground.set_application_query_hold(hold);
        fake.foreground.set_foreground(2, u"/opt/game.exe");
        // The first query belongs to start, which ran before the hold was set. The second is the
        // worker's, about the new window, and it is the one that hangs.
        ASSERT_TRUE(
            fake.wait_for([](const FakeDesktop& f) { return f.foreground.application_queries() == 2; }, kPatience));
        engine.stop();
        // Its owner frees the block as soon as stop has returned, and the engine goes.
        owned->scrub();
        owned.reset();
    }
    EXPECT_FALSE(desktop.wait(100ms)) << "the worker left behind still holds what it calls";
    // It comes back from the desktop and ends.
    EXPECT_TRUE(desktop.wait(kPatience));
    // Had the worker carried on with the switch after its query returned, the game's two codes
    // would appear as a second set.
    EXPECT_EQ(fake.hooks.bound_code_sets(), std::vector<std::vector<uint32_t>>{{kMiddleButton}})
        << "the worker left behind changed nothing after stop";
}

TEST_F(EngineThreads, OnlyAConfigurationWithAScriptRunsItsScriptsWarmAndStopCoolsTheInterpreterDown) {
    for (const bool with_script : {false, true}) {
        test::FakeScriptRunner runner;
        Engine scripted{fake.desktop(), runner};
        test::BlockBuilder block;
        profile_node* p = block.profile();
        block.bind_macro(p, kXButton1, {key(0x10)});
        if (with_script) {
            block.bind_script(p, kMiddleButton, "x = 1\n");
        }
        scripted.start(block.block());
        fake.hooks.feed_mouse(test::button_down(MouseButton::middle));
        // Pressed after the script's button, so its key can only be injected once the script has
        // run. Without a script the middle button is unbound and just this macro runs.
        fake.hooks.feed_mouse(test::button_down(MouseButton::x1));
        ASSERT_TRUE(fake.wait_for_injected(1, kPatience));
        scripted.stop();
        EXPECT_EQ(runner.runs_warm(), with_script ? std::vector<bool>{true} : std::vector<bool>{});
        // Expected in both rounds: stop cools the interpreter down even when no script was
        // configured.
        EXPECT_EQ(runner.cool_downs(), 1) << "stop leaves something of the interpreter";
        // Both rounds share one desktop. Without this the second round's wait would be met at once
        // by the first round's key.
        fake.clear_records();
    }
}

TEST_F(EngineThreads, StopInterruptsARunningScript) {
    test::FakeScriptRunner endless{test::FakeScriptRunner::Mode::run_until_interrupted};
    Engine scripted{fake.desktop(), endless};
    b.bind_script(b.profile(), kMiddleButton, "while True: pass\n");
    scripted.start(b.block());
    fake.hooks.feed_mouse(test::button_down(MouseButton::middle));
    // The script must be under way before stop, or stop could drop the press from the queue and
    // there would be nothing to interrupt.
    ASSERT_TRUE(eventually([&] { return endless.running(); }));
    scripted.stop();
    EXPECT_GE(endless.interrupts(), 1);
    EXPECT_FALSE(endless.running());
}

TEST_F(EngineThreads, StopGivesUpOnAScriptThatIgnoresInterruptsAndNothingRunsAfterIt) {
    // Declared outside the engine's scope, because the worker left behind is still inside its run
    // when that engine is destroyed.
    test::FakeScriptRunner stubborn{test::FakeScriptRunner::Mode::ignore_interrupts};
    {
        Engine scripted{fake.desktop(), stubborn};
        b.bind_script(b.profile(), kMiddleButton, "import time\ntime.sleep(3600)\n");
        scripted.start(b.block());
        fake.hooks.feed_mouse(test::button_down(MouseButton::middle));
        // Queued behind the script that never yields; the last check shows that it was dropped and
        // not merely delayed.
        fake.hooks.feed_mouse(test::button_down(MouseButton::middle));
        ASSERT_TRUE(eventually([&] { return stubborn.running(); }));
        const auto before = std::chrono::steady_clock::now();
        scripted.stop();
        EXPECT_LT(std::chrono::steady_clock::now() - before, 30s);
        EXPECT_FALSE(scripted.running());
        EXPECT_GE(stubborn.interrupts(), 1);

        // The engine starts again at once, with a worker of its own.
        b.bind_macro(b.profile(), 0, {});
        // Any answer but 1 means the engine no longer counts as running, although the earlier
        // worker is still stuck in its script.
        EXPECT_NE(scripted.start(b.block()), 1);
        scripted.stop();
    }
    stubborn.release();
    // The worker must have left the runner before the test ends and destroys it.
    ASSERT_TRUE(stubborn.wait_idle(10000));
    // Gives the freed worker time to take up the second press, should it still be queued.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(stubborn.scripts().size(), 1u) << "the second queued press never ran";
}

} // namespace
} // namespace quillet::engine
