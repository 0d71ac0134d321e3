// Gestures, layers and the engine's own actions through the engine, its worker and the fake desktop, on a clock
// that moves only when the test says: what each event is answered, what runs and when, and what stop leaves.

#include "common/action_codes.h"
#include "common/macro_codes.h"
#include "common/shortcut.h"
#include "engine/core/engine.h"
#include "platform/fake/fake_desktop.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace quillet::engine {
namespace {

using platform::FakeClock;
using platform::FakeDesktop;
using platform::InjectedInput;
using platform::Verdict;
using namespace std::chrono_literals;
using test::button_down;
using test::button_up;
using test::movement;

// Runs a real engine, with its worker thread, against a fake desktop and checks both sides: the
// verdict for each fed event and the actions the worker then carries out. Bindings go into the
// block and extension builders before the start, since the engine is handed both there. Each named
// binding opens a path equal to its name, so the recorded program calls show what acted and in
// which order. Most timing is stepped by hand from a base of 1000 ms, while waits for the worker
// use real time. Tests that need several runs build their own desktop and engine for each.
constexpr int32_t kOpen = static_cast<int32_t>(EngineAction::open);
// Real time, not the stepped clock: the upper bound for waits on the worker thread.
constexpr auto kPatience = 10s;

// One call of the notice callback, kept as it came. Equality lets a test compare the whole list at
// once, so order and extra notices count too.
struct Notice {
    int32_t notice;
    int32_t value;
    bool operator==(const Notice& other) const { return notice == other.notice && value == other.value; }
};

// One desktop, engine and pair of builders per test. Tests add profiles first, then call start(),
// then alternate feed() and at() with opened() or told(), which wait for the worker where the
// verdict alone says nothing.
class GestureEngine : public ::testing::Test {
protected:
    // Stops the engine while the builders and the notice list still exist; as members declared
    // after the engine they are destroyed before it. Some tests never start this engine or have
    // already stopped it, so stop has to cope with both.
    void TearDown() override { engine.stop(); }

    // Adds a binding whose path is its own name. The text is widened character by character, so
    // names must be plain ASCII. A click gets no mark in the extension, which means an unmarked
    // binding has to act as a click.
    binding_node* named(profile_node* p, uint32_t code, const char* name, int32_t gesture = QUILLET_GESTURE_CLICK) {
        const std::string text(name);
        binding_node* binding = b.bind_path(p, code, kOpen, std::u16string(text.begin(), text.end()));
        if (gesture != QUILLET_GESTURE_CLICK) {
            x.mark(binding, gesture);
        }
        // The binding_node belongs to the builder's block; callers may use the pointer to change
        // it before the start.
        return binding;
    }

    // Started, with the worker gone to sleep with nothing to wait for: a press must wake it to wait for the clock.
    void start() {
        // A hold needs 400 ms and a second press must come within 250 ms of the release; the times
        // in the tests are worked out from these two. The fixture itself is the context that
        // note() gets back.
        engine.start(b.block(), x.extension(400, 250, &GestureEngine::note, this));
        // Window queries are the visible sign that the worker is running. Falling asleep leaves no
        // such sign, so a short real sleep follows. A failed assertion here leaves only start(),
        // not the test that called it.
        ASSERT_TRUE(fake.wait_for([](const FakeDesktop& f) { return f.foreground.window_queries() >= 2; }, kPatience));
        std::this_thread::sleep_for(20ms);
    }

    // Static, so that it can be handed over as a plain function pointer; the fixture comes back
    // through the context. The lock is needed because the test thread reads the list while the
    // engine may still be adding to it.
    static void note(void* context, int32_t notice, int32_t value) {
        auto* self = static_cast<GestureEngine*>(context);
        std::lock_guard<std::mutex> lock(self->notices_mutex);
        self->notices.push_back({notice, value});
    }
    // Returns a copy made under the lock, so callers can compare it at leisure while further
    // notices arrive.
    std::vector<Notice> told() {
        std::lock_guard<std::mutex> lock(notices_mutex);
        return notices;
    }
    // Polls in real time until at least `count` notices are in. More than `count` also gives true,
    // so tests compare the full list afterwards to catch a surplus one.
    bool eventually_told(std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (told().size() < count) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            // Sleeps outside the lock, which told() has already released, so note() is never held
            // up by the polling.
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Waits for at least `count` calls, then returns all calls since the test began, not just the
    // new ones: after "hold" and then "click", opened(2) gives both. A surplus call that has
    // already arrived makes the comparison fail.
    std::vector<std::string> opened(std::size_t count) {
        // An expectation rather than an assertion, because a fatal assertion cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(
            fake.wait_for([count](const FakeDesktop& f) { return f.programs.calls().size() >= count; }, kPatience))
            << "waiting for " << count << " actions";
        std::vector<std::string> names;
        for (const auto& call : fake.programs.calls()) {
            names.emplace_back(call.path.begin(), call.path.end());
        }
        return names;
    }

    // No answer, as when no mouse hook is installed, counts as a pass here. Tests that must tell
    // the two apart ask the fake hooks directly.
    Verdict feed(const MouseEvent& event) { return fake.hooks.feed_mouse(event).value_or(Verdict::pass); }
    // Moves the clock to `ms` after the test's start.
    void at(uint64_t ms) { fake.clock.advance_ms(1000 + ms - fake.clock.now_ms()); }

    // The desktop and the script runner are declared before the engine because it is constructed
    // from them; they are then destroyed after it.
    FakeDesktop fake{FakeClock::Kind::stepped};
    test::FakeScriptRunner scripts;
    Engine engine{fake.desktop(), scripts};
    test::BlockBuilder b;
    test::ExtensionBuilder x;
    // Guards `notices`, which note() fills and told() copies.
    std::mutex notices_mutex;
    std::vector<Notice> notices;
};

TEST_F(GestureEngine, ClickOnlyActsOnThePressWithNoClockNeeded) {
    profile_node* p = b.profile(u"", true);
    named(p, kXButton1, "x1 click");
    // A hold on another button must not make X button 1 wait: whether a press can act at once is
    // decided per button.
    named(p, kXButton2, "x2 hold", QUILLET_GESTURE_HOLD);
    start();
    EXPECT_EQ(feed(button_down(MouseButton::x1)), Verdict::consume);
    // The clock has not moved since the start, so the action can only have come from the press
    // itself.
    EXPECT_EQ(opened(1), std::vector<std::string>{"x1 click"});
    EXPECT_EQ(feed(button_up(MouseButton::x1)), Verdict::consume);
}

// Two presses of a button with both a click and a hold. The first lasts from 0 to 900 and becomes
// a hold at 400; the second lasts from 900 to 1299, which is 399 ms, and becomes a click.
TEST_F(GestureEngine, AHoldActsAtItsThresholdWhileHeldAndItsReleaseReachesNoApplication) {
    profile_node* p = b.profile(u"", true);
    named(p, kXButton1, "click");
    named(p, kXButton1, "hold", QUILLET_GESTURE_HOLD);
    start();
    EXPECT_EQ(feed(button_down(MouseButton::x1)), Verdict::consume);
    at(399);
    at(400);
    // The button is still down here: the hold acts from the passing of time, with no further event
    // fed.
    EXPECT_EQ(opened(1), std::vector<std::string>{"hold"});
    at(900);
    // Consumed like its press, although the hold has already acted; otherwise an application would
    // see a release without a press.
    EXPECT_EQ(feed(button_up(MouseButton::x1)), Verdict::consume);
    // A press below the threshold is a click on its release.
    EXPECT_EQ(feed(button_down(MouseButton::x1)), Verdict::consume);
    // One millisecond short: the press was at 900, so its threshold is 1300.
    at(1299);
    EXPECT_EQ(feed(button_up(MouseButton::x1)), Verdict::consume);
    EXPECT_EQ(opened(2), (std::vector<std::string>{"hold", "click"}));
    engine.stop();
    // Still two after the stop, so the late release of the first press added no click of its own.
    EXPECT_EQ(fake.programs.calls().size(), 2u);
}

// The window runs from the release, not from the press. The first click is released at 50, so it
// acts at 300. The second is released at 1050, so its window ends at 1300 and a press at 1299
// still makes a double click.
TEST_F(GestureEngine, AClickWaitingForASecondActsWhenTheWindowClosesAndADoubleClickInsideIt) {
    profile_node* p = b.profile(u"", true);
    named(p, kXButton2, "click");
    named(p, kXButton2, "double", QUILLET_GESTURE_DOUBLE_CLICK);
    start();
    feed(button_down(MouseButton::x2));
    at(50);
    EXPECT_EQ(feed(button_up(MouseButton::x2)), Verdict::consume);
    at(299);
    at(300);
    EXPECT_EQ(opened(1), std::vector<std::string>{"click"});
    at(1000);
    feed(button_down(MouseButton::x2));
    at(1050);
    feed(button_up(MouseButton::x2));
    at(1299);
    EXPECT_EQ(feed(button_down(MouseButton::x2)), Verdict::consume);
    // The double click acts on the second press, before its release is fed, and the click that was
    // waiting is dropped.
    EXPECT_EQ(opened(2), (std::vector<std::string>{"click", "double"}));
    EXPECT_EQ(feed(button_up(MouseButton::x2)), Verdict::consume);
    // Far beyond every threshold, so a click left over from either press would be due by now and
    // show in the count.
    at(5000);
    engine.stop();
    EXPECT_EQ(fake.programs.calls().size(), 2u);
}

// The press has to be consumed because it may turn into a hold. When it is released at 100, below
// 400, and no click is bound, the engine injects the button's press and release itself, so the
// application still gets its click.
TEST_F(GestureEngine, AButtonBindingOnlyAHoldKeepsItsOwnClick) {
    profile_node* p = b.profile(u"", true);
    named(p, kMiddleButton, "hold", QUILLET_GESTURE_HOLD);
    start();
    EXPECT_EQ(feed(button_down(MouseButton::middle)), Verdict::consume);
    at(100);
    EXPECT_EQ(feed(button_up(MouseButton::middle)), Verdict::consume);
    // The fed events were both consumed, so these two inputs are all that an application receives:
    // first the press, then the release.
    ASSERT_TRUE(fake.wait_for_injected(2, kPatience));
    const std::vector<InjectedInput> injected = fake.output.injected();
    ASSERT_EQ(injected.size(), 2u);
    EXPECT_EQ(injected[0].button, MouseButton::middle);
    EXPECT_FALSE(injected[0].release);
    EXPECT_EQ(injected[1].button, MouseButton::middle);
    EXPECT_TRUE(injected[1].release);
}

// Stop in each state of the rules: nothing that was still being told apart acts afterwards.
TEST_F(GestureEngine, StopInAnyStateLeavesNothingToAct) {
    // `before_stop` holds the events with their times in milliseconds after the clock's base, in
    // ascending order, as the clock is only ever advanced.
    struct Case {
        const char* what;
        std::vector<std::pair<uint64_t, MouseEvent>> before_stop;
    };
    const Case cases[] = {
        {"pressed, below the threshold", {{0, button_down(MouseButton::x1)}}},
        {"released, waiting for a second press", {{0, button_down(MouseButton::x1)}, {50, button_up(MouseButton::x1)}}},
        {"held past the threshold", {{0, button_down(MouseButton::x1)}, {400, movement()}}},
        {"second press down",
         {{0, button_down(MouseButton::x1)}, {50, button_up(MouseButton::x1)}, {100, button_down(MouseButton::x1)}}},
    };
    for (const Case& c : cases) {
        // A fresh desktop and engine for each state, so that clock, recorded calls and hooks carry
        // nothing over from the case before.
        FakeDesktop desktop(FakeClock::Kind::stepped);
        Engine own{desktop.desktop(), scripts};
        test::BlockBuilder block;
        test::ExtensionBuilder extension;
        profile_node* p = block.profile(u"", true);
        block.bind_path(p, kXButton1, kOpen, u"click");
        // Click, hold and double click all sit on one button, so a first press can settle nothing
        // by itself and each state in the table can be reached.
        extension.mark(block.bind_path(p, kXButton1, kOpen, u"hold"), QUILLET_GESTURE_HOLD);
        extension.mark(block.bind_path(p, kXButton1, kOpen, u"double"), QUILLET_GESTURE_DOUBLE_CLICK);
        own.start(block.block(), extension.extension(400, 250));
        std::size_t expected = 0;
        for (const auto& [when, record] : c.before_stop) {
            // Turns the time of the case into an advance: for 50 with the clock at 1000 it
            // advances by 50, and for 100 after that by another 50.
            desktop.clock.advance_ms(1000 + when - desktop.clock.now_ms());
            desktop.hooks.feed_mouse(record);
        }
        // The hold is due at 400, so this state has one action before the stop. It is waited for,
        // so that the stop cannot overtake it and make the count depend on thread timing.
        if (std::string(c.what) == "held past the threshold") {
            expected = 1;
            ASSERT_TRUE(
                desktop.wait_for([](const FakeDesktop& f) { return f.programs.calls().size() == 1; }, kPatience));
        }
        // The release at 50 opens a window until 300. The press at 100 falls inside it, so the
        // double click has acted before the stop.
        if (std::string(c.what) == "second press down") {
            expected = 1;
            ASSERT_TRUE(
                desktop.wait_for([](const FakeDesktop& f) { return f.programs.calls().size() == 1; }, kPatience));
        }
        own.stop();
        // Ten seconds go past every deadline that was pending at the stop; anything still armed
        // would raise the count.
        desktop.clock.advance_ms(10000);
        EXPECT_EQ(desktop.programs.calls().size(), expected) << c.what;
        EXPECT_FALSE(desktop.hooks.mouse_installed()) << c.what;
        // A start after the stop begins with nothing being told apart.
        own.start(block.block(), extension.extension(400, 250));
        // In some cases the button was still down at the stop. Its release must pass now, since
        // the new run has consumed no press it could belong to.
        EXPECT_EQ(desktop.hooks.feed_mouse(button_up(MouseButton::x1)), Verdict::pass) << c.what;
        own.stop();
    }
}

// X button 1 brings in the second profile while it is held. A middle press made in that time keeps
// the layer's bindings until its own release, even when the layer ends first.
TEST_F(GestureEngine, ALayerBindsItsCodesAheadAndAPressBegunUnderItEndsUnderIt) {
    profile_node* home = b.profile(u"", true);
    profile_node* layer = b.profile();
    // The 1 is the index of the target profile, the second one added to the block.
    x.mark(b.bind(home, kXButton1, static_cast<int32_t>(EngineAction::shift_while_held)), QUILLET_GESTURE_CLICK, 1);
    named(home, kMiddleButton, "home middle");
    named(layer, kMiddleButton, "layer middle");
    named(layer, kMiddleButton, "layer hold", QUILLET_GESTURE_HOLD);
    start();
    ASSERT_FALSE(fake.hooks.bound_code_sets().empty());
    // The middle button is bound three times across the two profiles but appears once: the hooks
    // get a set of codes, not a list of bindings.
    EXPECT_EQ(fake.hooks.bound_code_sets().back(), (std::vector<uint32_t>{kXButton1, kMiddleButton}));
    EXPECT_EQ(feed(button_down(MouseButton::x1)), Verdict::consume);
    EXPECT_EQ(feed(button_down(MouseButton::middle)), Verdict::consume);
    // Ends the layer while the middle button is still down. The hold at 400 must nevertheless be
    // the layer's; the home profile binds no hold there.
    EXPECT_EQ(feed(button_up(MouseButton::x1)), Verdict::consume);
    at(400);
    EXPECT_EQ(opened(1), std::vector<std::string>{"layer hold"});
    EXPECT_EQ(feed(button_up(MouseButton::middle)), Verdict::consume);
    // A new press after the layer has ended. The home profile has only a click on this button, so
    // it acts at once without the clock moving.
    EXPECT_EQ(feed(button_down(MouseButton::middle)), Verdict::consume);
    EXPECT_EQ(opened(2), (std::vector<std::string>{"layer hold", "home middle"}));
}

TEST_F(GestureEngine, SwitchAndPauseAreToldToTheCaller) {
    profile_node* home = b.profile(u"", true);
    b.profile();
    x.mark(b.bind(home, kXButton1, static_cast<int32_t>(EngineAction::switch_profile)), QUILLET_GESTURE_CLICK, 1);
    b.bind(home, kXButton2, static_cast<int32_t>(EngineAction::pause_bindings));
    named(home, kMiddleButton, "middle");
    start();
    // The starting profile is told first. Waiting for it before any press keeps the order of the
    // expected list fixed.
    ASSERT_TRUE(fake.wait_for([this](const FakeDesktop&) { return told().size() >= 1; }, kPatience));
    EXPECT_EQ(feed(button_down(MouseButton::x2)), Verdict::consume);
    EXPECT_EQ(feed(button_up(MouseButton::x2)), Verdict::consume);
    EXPECT_EQ(feed(button_down(MouseButton::middle)), Verdict::pass) << "paused: every other input passes";
    EXPECT_EQ(feed(button_up(MouseButton::middle)), Verdict::pass);
    // The pause button must still be answered while paused, or there would be no way back. Its
    // second press ends the pause, told as the value 0.
    EXPECT_EQ(feed(button_down(MouseButton::x2)), Verdict::consume);
    EXPECT_EQ(feed(button_up(MouseButton::x2)), Verdict::consume);
    EXPECT_EQ(feed(button_down(MouseButton::x1)), Verdict::consume);
    // Four notices: the profile at the start, pause on, pause off and the profile after the
    // switch.
    EXPECT_TRUE(eventually_told(4));
    EXPECT_EQ(told(), (std::vector<Notice>{{QUILLET_NOTICE_ACTIVE_PROFILE, 0},
                                           {QUILLET_NOTICE_PAUSED, 1},
                                           {QUILLET_NOTICE_PAUSED, 0},
                                           {QUILLET_NOTICE_ACTIVE_PROFILE, 1}}));
    EXPECT_EQ(engine.active_profile_index(), 1u);
}

// Plays the same shortcut twice, once to its end and once with the stop falling between its first
// and second input. Both must give the same six inputs, since a shortcut cut short would leave
// Ctrl or Shift held down on the desktop.
TEST_F(GestureEngine, AShortcutIsModifiersKeyKeyUpModifiersUpEvenWhenStopComesInTheMiddle) {
    // Ctrl+Shift+T, left keys: T's scan code 0x14 with Left Ctrl and Left Shift.
    const uint32_t keys = 0x14 | kLeftCtrlBit | kLeftShiftBit;
    // The two steps play as six inputs: two modifiers and the key go down, then the key and the
    // modifiers come up.
    const auto steps = shortcut_steps(keys);
    profile_node* p = b.profile(u"", true);
    b.bind_macro(p, kXButton1, {test::key(steps[0]), test::key(steps[1])});
    for (const bool stop_midway : {false, true}) {
        FakeDesktop desktop(FakeClock::Kind::real_time);
        Engine own{desktop.desktop(), scripts};
        // Atomic because the observer reads it while another thread sets it.
        std::atomic<bool> gate_open{false};
        if (stop_midway) {
            // The first input waits until stop has been asked for (and a little longer).
            desktop.output.set_observer([&gate_open, first = true](const InjectedInput&) mutable {
                // The flag lives in the lambda, hence `mutable`: the exchange gives true for the
                // first input only, so the other five go through unhindered.
                if (std::exchange(first, false)) {
                    while (!gate_open.load()) {
                        std::this_thread::sleep_for(1ms);
                    }
                }
            });
        }
        own.start(b.block());
        desktop.hooks.feed_mouse(button_down(MouseButton::x1));
        if (stop_midway) {
            ASSERT_TRUE(
                desktop.wait_for([](const FakeDesktop& f) { return f.output.injected().size() >= 1; }, kPatience));
            // A second thread has to open the gate, as this one is inside stop. The delay gives
            // stop time to be asked for while the first input is still held up.
            std::thread open_gate([&gate_open] {
                std::this_thread::sleep_for(100ms);
                gate_open.store(true);
            });
            own.stop();
            // The thread refers to `gate_open`, so it must be finished before that variable goes
            // out of scope.
            open_gate.join();
        } else {
            ASSERT_TRUE(desktop.wait_for_injected(6, kPatience));
            own.stop();
        }
        std::vector<std::pair<uint32_t, bool>> seen; // virtual key or scan code, and whether it goes up
        for (const InjectedInput& in : desktop.output.injected()) {
            // The modifiers arrive as virtual keys and T as a scan code, so the field that applies
            // is picked for each input.
            seen.emplace_back(in.by_scan_code ? in.scan : in.vk, in.release);
        }
        const bool up = true;
        EXPECT_EQ(seen, (std::vector<std::pair<uint32_t, bool>>{
                            {0xA2, false}, {0xA0, false}, {0x14, false}, {0x14, up}, {0xA2, up}, {0xA0, up}}))
            << (stop_midway ? "stopped after the first input" : "played to its end");
    }
}

// The argument line travels in the binding's own text and must arrive as one unsplit string, with
// its quotes and the space between them intact.
TEST_F(GestureEngine, AProgramStartsWithItsArgumentLine) {
    profile_node* p = b.profile(u"", true);
    binding_node* run = b.bind_path(p, kXButton1, static_cast<int32_t>(EngineAction::run_program), u"/opt/tool");
    const std::u16string line = u"--name \"a b\"";
    // The extra character copies the terminating zero. The binding's text buffer must have room
    // for the line and that zero.
    std::memcpy(run->text, line.c_str(), (line.size() + 1) * sizeof(char16_t));
    start();
    feed(button_down(MouseButton::x1));
    ASSERT_TRUE(fake.wait_for([](const FakeDesktop& f) { return !f.programs.starts().empty(); }, kPatience));
    EXPECT_EQ(fake.programs.starts()[0].program, u"/opt/tool");
    EXPECT_EQ(fake.programs.starts()[0].argument_line, line);
}

// The engine must go by the size the caller states and read no field beyond it, even though the
// marks are filled in here.
TEST_F(GestureEngine, AnExtensionOfAnEarlierDeclarationIsReadOnlyAsFarAsItGoes) {
    profile_node* p = b.profile(u"", true);
    named(p, kXButton1, "click");
    named(p, kXButton1, "hold", QUILLET_GESTURE_HOLD);
    engine_extension* extension = x.extension(400, 250);
    // A caller that knew only the thresholds: every binding is a click, the first one decides.
    extension->size = offsetof(engine_extension, extras);
    engine.start(b.block(), extension);
    EXPECT_EQ(feed(button_down(MouseButton::x1)), Verdict::consume);
    // With the hold mark unread, both bindings are clicks on one button. The first one acts on the
    // press, with no wait for a threshold.
    EXPECT_EQ(opened(1), std::vector<std::string>{"click"});
}

} // namespace
} // namespace quillet::engine
