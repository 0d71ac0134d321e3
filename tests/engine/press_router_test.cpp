// Which set a press belongs to and what its gestures do, as tables of timed events against a recording output:
// layers, a switch of profile, the pause, and presses that began before any of these changed.

#include "common/action_codes.h"
#include "engine/core/press_router.h"
#include "engine/core/profile_choice.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet::engine {
namespace {

constexpr uint32_t kX1 = 0x20C, kX2 = 0x20D, kMiddle = 0x207, kLeft = 0x201, kWheel = 0x282;
constexpr int32_t kOpen = static_cast<int32_t>(EngineAction::open);
constexpr int32_t kLayer = static_cast<int32_t>(EngineAction::shift_while_held);
constexpr int32_t kSwitch = static_cast<int32_t>(EngineAction::switch_profile);
constexpr int32_t kPause = static_cast<int32_t>(EngineAction::pause_bindings);

// Every call as a line: "run NAME" (a binding opening the path NAME), "replay 0x20c", "codes 0x20c 0x20d", and
// "deadline" where the worker must be woken to wait for the clock.
class Recorder : public RouterOutput {
public:
    // The path is narrowed character by character, which keeps the name intact because the tests
    // use ASCII names only.
    void run(const Binding& binding, uint32_t, uint32_t) override {
        lines.push_back("run " + std::string(binding.target_path.begin(), binding.target_path.end()));
    }
    void replay(uint32_t code, uint32_t) override { lines.push_back("replay " + hex(code)); }
    // The codes are written in the order received, so the expectations also fix the order in which
    // the router lists them.
    void in_force_changed(const std::vector<uint32_t>& codes) override {
        std::string line = "codes";
        for (const uint32_t code : codes) {
            line += " " + hex(code);
        }
        lines.push_back(line);
    }
    void deadline_set() override { lines.push_back("deadline"); }
    // Hands over the lines and leaves an empty list behind, so each check sees just the calls made
    // since the one before.
    std::vector<std::string> take() { return std::exchange(lines, {}); }

private:
    static std::string hex(uint32_t code) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%x", code);
        return text;
    }
    std::vector<std::string> lines;
};

enum class Event { press, release, tick };
// One event with its time in milliseconds and the exact lines it must cause. The field consumed is
// looked at for a press alone, and the code of a tick is not passed on: a tick tells the router
// the time, whichever buttons are waiting.
struct Step {
    Event event;
    uint32_t code;
    uint64_t at;
    std::vector<std::string> then;
    bool consumed = true;
};

// A test first builds its profiles in b and x, then calls start, then play. Bindings added after
// start are not seen, because start copies the block. The router is declared last so that it is
// destroyed first, before the configuration, the active profile and the recorder it was built on.
class Router : public ::testing::Test {
protected:
    binding_node* named(profile_node* p, uint32_t code, const char* name, int32_t gesture = QUILLET_GESTURE_CLICK) {
        const std::string text(name);
        binding_node* binding = b.bind_path(p, code, kOpen, std::u16string(text.begin(), text.end()));
        // A click needs no entry in the extension: a binding without a mark is a click.
        if (gesture != QUILLET_GESTURE_CLICK) {
            x.mark(binding, gesture);
        }
        return binding;
    }
    void special(profile_node* p, uint32_t code, int32_t action, const profile_node* target = nullptr,
                 int32_t gesture = QUILLET_GESTURE_CLICK) {
        // The target profile is stored as its index in the block, with -1 for none, so it must
        // come from the same builder b.
        x.mark(b.bind(p, code, action), gesture, target != nullptr ? static_cast<int32_t>(b.index_of(target)) : -1);
    }

    void start() {
        // The two times are 400 ms for a hold and 250 ms for the second press of a double click.
        // The times in the tables below are worked out from them.
        config = copy_configuration(b.block(), x.extension(400, 250));
        active.store(first_current_profile(config));
        router = std::make_unique<PressRouter>(config, active, out);
    }

    void play(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            // The slot is the low nine bits of the code, so 0x20C gives slot 0x0C. A release
            // passes on the slot without the code, so the router itself has to remember which
            // press it belongs to.
            const std::size_t slot = step.code & 0x1FFu;
            switch (step.event) {
            case Event::press:
                EXPECT_EQ(router->press(slot, step.code, 0, step.at).consume, step.consumed)
                    << "press of " << std::hex << step.code << " at " << std::dec << step.at;
                break;
            case Event::release:
                router->release(slot, step.at);
                break;
            case Event::tick:
                router->tick(step.at);
                break;
            }
            // Checked after every event, also where no line is expected, so a call made too early
            // fails at the event that caused it.
            EXPECT_EQ(out.take(), step.then) << "after the event at " << step.at;
        }
    }

    test::BlockBuilder b;
    test::ExtensionBuilder x;
    Configuration config;
    std::atomic<const Profile*> active{nullptr};
    Recorder out;
    std::unique_ptr<PressRouter> router;
};

TEST_F(Router, ClickHoldAndDoubleClickActAsTheRulesSay) {
    profile_node* p = b.profile(u"", true);
    named(p, kX1, "x1 click");
    named(p, kX1, "x1 hold", QUILLET_GESTURE_HOLD);
    named(p, kX2, "x2 double", QUILLET_GESTURE_DOUBLE_CLICK);
    named(p, kMiddle, "middle alone");
    start();
    // The middle button has one gesture and acts at the press. X1 must tell a click from a hold:
    // released after 100 ms it is a click, and still down at 2000 + 400 = 2400 it is a hold, whose
    // release then does nothing. For X2 the window runs from the release: 4050 + 250 = 4300 closes
    // the first, while the press at 5200 falls before 5300 and makes a double click.
    play({
        {Event::press, kMiddle, 1000, {"run middle alone"}},
        {Event::release, kMiddle, 1010, {}},
        {Event::press, kX1, 1100, {"deadline"}},
        {Event::release, kX1, 1200, {"run x1 click"}},
        {Event::press, kX1, 2000, {"deadline"}},
        {Event::tick, kX1, 2399, {}},
        {Event::tick, kX1, 2400, {"run x1 hold"}},
        {Event::release, kX1, 3000, {}},
        // A button binding only a double click keeps its own click, played once the window has closed.
        {Event::press, kX2, 4000, {}},
        {Event::release, kX2, 4050, {"deadline"}},
        {Event::tick, kX2, 4300, {"replay 0x20d"}},
        {Event::press, kX2, 5000, {}},
        {Event::release, kX2, 5050, {"deadline"}},
        {Event::press, kX2, 5200, {"run x2 double"}},
        {Event::release, kX2, 5250, {}},
        {Event::tick, kX2, 9000, {}},
    });
    // After the last double click nothing may be left waiting, or its click would still be
    // replayed later.
    EXPECT_EQ(router->next_deadline(), std::nullopt);
}

TEST_F(Router, ALayerLendsItsBindingsWhileHeldAndAPressEndsUnderItsOwnSet) {
    profile_node* home = b.profile(u"", true);
    profile_node* layer = b.profile();
    special(home, kX1, kLayer, layer);
    named(home, kX2, "home x2");
    named(home, kMiddle, "home middle");
    named(layer, kX2, "layer x2");
    named(layer, kMiddle, "layer middle click");
    named(layer, kMiddle, "layer middle hold", QUILLET_GESTURE_HOLD);
    start();
    EXPECT_EQ(router->bound_codes(), (std::vector<uint32_t>{kX1, kX2, kMiddle})) << "the layer's codes come bound";
    // X1 has no other gesture, so the layer starts at its press and ends at its release at 1200.
    // The middle button has a hold only in the layer: pressed at 1100 it waits until 1500, but
    // pressed at 1800 under the home set it runs at once, with no deadline. The left button is
    // bound in neither set, so its press is not consumed.
    play({
        {Event::press, kX1, 1000, {}},
        {Event::press, kX2, 1010, {"run layer x2"}},
        {Event::release, kX2, 1020, {}},
        {Event::press, kLeft, 1030, {}, false},
        // A hold that began under the layer is the layer's, even once the layer has gone.
        {Event::press, kMiddle, 1100, {"deadline"}},
        {Event::release, kX1, 1200, {}},
        {Event::tick, kMiddle, 1500, {"run layer middle hold"}},
        {Event::release, kMiddle, 1600, {}},
        {Event::press, kX2, 1700, {"run home x2"}},
        {Event::press, kMiddle, 1800, {"run home middle"}},
    });
}

TEST_F(Router, ALayerThatActsAfterItsReleaseHoldsNothing) {
    profile_node* home = b.profile(u"", true);
    profile_node* layer = b.profile();
    special(home, kX1, kLayer, layer);
    // This second gesture is what delays the layer: X1 now has to wait for its release before it
    // is known to be a click. Without it the layer would start at the press, as in the test above.
    named(home, kX1, "x1 hold", QUILLET_GESTURE_HOLD);
    named(home, kX2, "home x2");
    named(layer, kX2, "layer x2");
    start();
    play({
        // Told apart from a hold, the click comes at the release: there is no held button to keep a layer.
        {Event::press, kX1, 1000, {"deadline"}},
        {Event::release, kX1, 1100, {}},
        {Event::press, kX2, 1200, {"run home x2"}},
    });
}

TEST_F(Router, SwitchAndPauseChangeWhatIsInForce) {
    profile_node* home = b.profile(u"", true);
    profile_node* game = b.profile();
    special(home, kX1, kSwitch, game);
    special(home, kX2, kPause);
    named(home, kMiddle, "home middle");
    named(game, kMiddle, "game middle");
    special(game, kX2, kPause);
    start();
    // While paused, the one code in force is that of the pausing button, and presses of the others
    // are not consumed. Ending the pause brings back the codes of the home profile in the order
    // they were bound, and the switch puts those of the other profile in their place.
    play({
        {Event::press, kX2, 1000, {"codes 0x20d"}},
        {Event::press, kMiddle, 1010, {}, false},
        {Event::press, kX1, 1020, {}, false},
        {Event::press, kX2, 1100, {"codes 0x20c 0x20d 0x207"}},
        {Event::press, kX1, 1200, {"codes 0x207 0x20d"}},
        {Event::press, kMiddle, 1300, {"run game middle"}},
    });
    // The switch is written to the shared atomic that was handed to the router, so others who hold
    // it see the new profile too.
    EXPECT_EQ(active.load(), &config.profiles[1]);
}

TEST_F(Router, APausingButtonEndsThePauseWhateverIsActiveByThen) {
    profile_node* home = b.profile(u"", true);
    profile_node* other = b.profile();
    // Here the pause hangs on a hold, with a click on the same button, so the test can tell
    // whether the gestures of X2 are still kept apart during the pause.
    special(home, kX2, kPause, nullptr, QUILLET_GESTURE_HOLD);
    named(home, kX2, "x2 click");
    named(other, kMiddle, "other middle");
    start();
    play({
        {Event::press, kX2, 1000, {"deadline"}},
        {Event::tick, kX2, 1400, {"codes 0x20d"}},
        {Event::release, kX2, 1500, {}},
    });
    // The active profile changes during the pause. The new one does not bind X2 at all, yet X2
    // must stay in force, or no button could end the pause.
    ASSERT_TRUE(router->choose(&config.profiles[1]));
    EXPECT_EQ(out.take(), std::vector<std::string>{"codes 0x20d"});
    // The hold begun at 3000 ends the pause at 3400. The code reported then is 0x207, that of the
    // profile chosen meanwhile, not those of the profile in which the pause began.
    play({
        {Event::press, kMiddle, 2000, {}, false},
        // While paused a click of the pausing button does nothing; its hold ends the pause.
        {Event::press, kX2, 2100, {"deadline"}},
        {Event::release, kX2, 2200, {}},
        {Event::press, kX2, 3000, {"deadline"}},
        {Event::tick, kX2, 3400, {"codes 0x207"}},
        {Event::release, kX2, 3500, {}},
        {Event::press, kMiddle, 3600, {"run other middle"}},
    });
}

TEST_F(Router, AWheelNotchActsAtOnceWhateverItsGestures) {
    profile_node* home = b.profile(u"", true);
    named(home, kWheel, "wheel hold", QUILLET_GESTURE_HOLD);
    start();
    // The test sends no release for a wheel notch, so there is nothing to measure a hold by. The
    // notch is consumed and replayed at once, the hold binding does not run, and two notches 1 ms
    // apart stay two separate ones.
    play({
        {Event::press, kWheel, 1000, {"replay 0x282"}},
        {Event::press, kWheel, 1001, {"replay 0x282"}},
    });
    EXPECT_EQ(router->next_deadline(), std::nullopt);
}

} // namespace
} // namespace quillet::engine
