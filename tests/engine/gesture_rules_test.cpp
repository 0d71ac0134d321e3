// The rules that tell a click, a hold and a double click apart, as tables of timed events for one button.

#include "engine/core/gesture_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quillet::engine {
namespace {

// Checks the gesture tracker on its own, with no engine, thread or clock: every call carries its
// time in milliseconds and returns the gesture that acts at that moment, if there is one. A table
// plays sequences of presses, releases and ticks through a fresh tracker each and compares the
// answer after every step. A second test checks the deadline, the time at which the tracker next
// needs a tick. Times within a sequence must not go backwards.
enum class Event { press, release, tick };

// One call on the tracker and its expected answer. An empty `acts` is a real expectation: the call
// must report that nothing acts.
struct Step {
    Event event;
    uint64_t at;
    std::optional<Gesture> acts;
};

// `hold` and `double_click` say which gestures the tracker has to tell apart from a click; they
// decide whether it waits during the press, after the release or both.
struct Case {
    const char* what;
    bool hold;
    bool double_click;
    std::vector<Step> steps;
};

constexpr auto kClick = Gesture::click;
constexpr auto kHold = Gesture::hold;
constexpr auto kDouble = Gesture::double_click;
// Default-initialised and therefore empty.
constexpr std::optional<Gesture> kNothing;

// Limits belong to the later side. A press at 1000 is a click when released at 1399 and a hold at
// 1400. After a release at 1080 the window ends at 1330: a press at 1329 is a double click, while
// one at 1330 reports the old click and starts its own. That one, released at 1400, acts at 1650.
TEST(GestureRules, TellClickHoldAndDoubleClickApart) {
    // Thresholds: hold 400 ms, double click 250 ms after the release; a press at 1000.
    const Case cases[] = {
        {"hold: a short press is a click on its release",
         true,
         false,
         {{Event::press, 1000, kNothing}, {Event::release, 1150, kClick}}},
        {"hold: released a millisecond below the threshold",
         true,
         false,
         {{Event::press, 1000, kNothing}, {Event::tick, 1399, kNothing}, {Event::release, 1399, kClick}}},
        {"hold: at the threshold it acts while still down, and the release does nothing",
         true,
         false,
         {{Event::press, 1000, kNothing}, {Event::tick, 1400, kHold}, {Event::release, 1401, kNothing}}},
        {"hold: held far above the threshold acts once",
         true,
         false,
         {{Event::press, 1000, kNothing},
          {Event::tick, 1600, kHold},
          {Event::tick, 3000, kNothing},
          {Event::release, 5000, kNothing}}},
        {"hold: a release heard late, with no tick between, is still a hold and never a click",
         true,
         false,
         {{Event::press, 1000, kNothing}, {Event::release, 1400, kHold}}},
        {"hold: a press repeated while held is the same press",
         true,
         false,
         {{Event::press, 1000, kNothing}, {Event::press, 1030, kNothing}, {Event::release, 1100, kClick}}},
        {"double: a lone click acts when the window closes",
         false,
         true,
         {{Event::press, 1000, kNothing},
          {Event::release, 1080, kNothing},
          {Event::tick, 1329, kNothing},
          {Event::tick, 1330, kClick}}},
        {"double: a second press inside the window acts at once; neither click acts",
         false,
         true,
         {{Event::press, 1000, kNothing},
          {Event::release, 1080, kNothing},
          {Event::press, 1329, kDouble},
          {Event::release, 1400, kNothing},
          {Event::tick, 2000, kNothing}}},
        {"double: a second press at the window's end is a new click",
         false,
         true,
         {{Event::press, 1000, kNothing},
          {Event::release, 1080, kNothing},
          {Event::press, 1330, kClick},
          {Event::release, 1400, kNothing},
          {Event::tick, 1650, kClick}}},
        {"double: a long first press is still a click waiting for its second",
         false,
         true,
         {{Event::press, 1000, kNothing}, {Event::release, 2000, kNothing}, {Event::press, 2100, kDouble}}},
        {"both: a hold is never the start of a double click",
         true,
         true,
         {{Event::press, 1000, kNothing},
          {Event::tick, 1400, kHold},
          {Event::release, 1500, kNothing},
          {Event::press, 1600, kNothing},
          {Event::release, 1650, kNothing},
          {Event::tick, 1900, kClick}}},
        {"both: the second press of a double click is no hold, however long",
         true,
         true,
         {{Event::press, 1000, kNothing},
          {Event::release, 1050, kNothing},
          {Event::press, 1100, kDouble},
          {Event::tick, 1600, kNothing},
          {Event::release, 2000, kNothing}}},
        {"both: a click acts only when its window closes",
         true,
         true,
         {{Event::press, 1000, kNothing},
          {Event::release, 1100, kNothing},
          {Event::tick, 1349, kNothing},
          {Event::tick, 1350, kClick}}},
    };
    for (const Case& c : cases) {
        // Built anew for each case, as a tracker carries its state from one call to the next.
        GestureTracker tracker(c.hold, c.double_click, GestureTimes{400, 250});
        for (const Step& step : c.steps) {
            std::optional<Gesture> acted;
            switch (step.event) {
            case Event::press:
                acted = tracker.press(step.at);
                break;
            case Event::release:
                // A release may itself report a hold: with no tick in between, a release at 1400
                // finds the threshold already reached. So each call has to check the time, not
                // only the tick.
                acted = tracker.release(step.at);
                break;
            case Event::tick:
                acted = tracker.tick(step.at);
                break;
            }
            // Compared after every step, so a gesture that acts too early, twice or not at all is
            // pinned to its time.
            EXPECT_EQ(acted, step.acts) << c.what << ", at " << step.at;
        }
    }
}

// Follows one double click through its states. An empty deadline means that no passing of time can
// make anything act, so whoever drives the tracker may wait for the next event alone.
TEST(GestureRules, DeadlineIsTheNextMomentSomethingActs) {
    GestureTracker tracker(true, true, GestureTimes{400, 250});
    EXPECT_EQ(tracker.deadline(), std::nullopt);
    tracker.press(1000);
    // The press at 1000 plus the 400 ms of a hold.
    EXPECT_EQ(tracker.deadline(), 1400u);
    tracker.release(1100);
    // The release at 1100 plus 250 ms: the hold's deadline is gone and the closing of the window
    // has taken its place.
    EXPECT_EQ(tracker.deadline(), 1350u);
    tracker.press(1200);
    EXPECT_EQ(tracker.deadline(), std::nullopt) << "a double click waits only for its release";
    tracker.release(1300);
    // Nothing is pending after the release of a double click; the next press starts from the
    // beginning.
    EXPECT_TRUE(tracker.idle());

    // Without a hold the length of the press does not matter, so the deadline appears only with
    // the release.
    GestureTracker double_only(false, true, GestureTimes{400, 250});
    double_only.press(1000);
    EXPECT_EQ(double_only.deadline(), std::nullopt) << "no hold: nothing to wait for while down";
}

} // namespace
} // namespace quillet::engine
