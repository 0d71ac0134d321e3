// The X11 backend's mappings, checked without a server.

#include "common/event_forming.h"
#include "common/macro_codes.h"
#include "common/utf_text.h"
#include "platform/x11/device_hold.h"
#include "platform/x11/grab_variants.h"
#include "platform/x11/held_answers.h"
#include "platform/x11/injected_attribution.h"
#include "platform/x11/injected_log.h"
#include "platform/x11/input_translation.h"
#include "tests/platform/injected_inputs.h"

#include <gtest/gtest.h>

#include <X11/X.h>

#include <algorithm>
#include <string>

namespace quillet::platform::x11 {
namespace {

// The events a button gives, and the codes the shared forming makes of them.
TEST(X11Translation, ButtonsFormTheMouseCodes) {
    // An empty code means the button forms no event. A wheel button's press alone stands for one
    // notch, so its release must give nothing or the notch would be counted twice.
    const struct {
        unsigned button;
        bool press;
        std::optional<uint32_t> code;
    } cases[] = {
        {1, true, kLeftButton},   {1, false, kLeftButton | kKeyUpBit},
        {2, true, kMiddleButton}, {2, false, kMiddleButton | kKeyUpBit},
        {3, true, kRightButton},  {3, false, kRightButton | kKeyUpBit},
        {4, true, kWheelForward}, {5, true, kWheelBackward},
        {6, true, kHWheelLeft},   {7, true, kHWheelRight},
        {8, true, kXButton1},     {8, false, kXButton1 | kKeyUpBit},
        {9, true, kXButton2},     {9, false, kXButton2 | kKeyUpBit},
        {4, false, std::nullopt}, {7, false, std::nullopt},
        {10, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + (c.press ? " down" : " up"));
        const auto event = mouse_event_of_button(c.button, c.press, 77);
        // This must be an ASSERT: an event for a case without a code would otherwise go on to
        // dereference the empty optional below.
        ASSERT_EQ(event.has_value(), c.code.has_value());
        if (event) {
            EXPECT_EQ(form_mouse_code(*event), *c.code);
            // The time passed in comes through unchanged, and translation itself does not mark
            // anything as injected.
            EXPECT_EQ(event->time, 77u);
            EXPECT_FALSE(event->injected);
        }
    }
}

// The held pair is Alt, then Ctrl. Alt alone turns a press into a system press, and Ctrl beside it
// turns it back. F10 is a system key with neither held, and Alt's own release is passed with Alt
// still counted as held.
TEST(X11Translation, KeysWithAltAndWithoutCtrlAreSystemKeys) {
    const struct {
        unsigned keycode;
        bool press;
        linux_desktop::HeldModifiers held;
        KeyAction action;
    } cases[] = {
        {41, true, {false, false}, KeyAction::press},
        {41, false, {false, false}, KeyAction::release},
        {41, true, {true, false}, KeyAction::system_press},
        {41, false, {true, false}, KeyAction::system_release},
        {41, true, {true, true}, KeyAction::press},
        {76, true, {false, false}, KeyAction::system_press}, // F10
        {64, true, {true, false}, KeyAction::system_press},  // Alt itself
        {64, false, {true, false}, KeyAction::system_release},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keycode);
        EXPECT_EQ(key_event_of_keycode(c.keycode, c.press, c.held, 5).action, c.action);
    }
}

TEST(X11Translation, KeyEventsFormTheKeyCodes) {
    // form_key_code updates this state from call to call, so the order of the calls below matters.
    // A modifier key changes the state and forms no code of its own.
    uint32_t modifiers = 0;
    // Left Shift, then the right arrow and keypad 6, which share a scan code.
    EXPECT_EQ(form_key_code(key_event_of_keycode(50, true, {}, 0), modifiers, nullptr, nullptr), std::nullopt);
    EXPECT_EQ(modifiers, kLeftShiftBit);
    // Both keys form 0x4D, so the extended bit is what tells keycode 114 from keycode 85. The
    // Shift bit comes from the press two calls earlier.
    EXPECT_EQ(form_key_code(key_event_of_keycode(114, true, {}, 0), modifiers, nullptr, nullptr),
              0x4D | kLeftShiftBit | kExtendedBit);
    EXPECT_EQ(form_key_code(key_event_of_keycode(85, false, {}, 0), modifiers, nullptr, nullptr),
              0x4D | kLeftShiftBit | kKeyUpBit);
    EXPECT_EQ(form_key_code(key_event_of_keycode(50, false, {}, 0), modifiers, nullptr, nullptr), std::nullopt);
    // Releasing Shift must clear its bit, or the Alt cases that follow would carry it too.
    EXPECT_EQ(modifiers, 0u);
    // Left Alt and F: a system key whose release carries the system release bit.
    EXPECT_EQ(form_key_code(key_event_of_keycode(64, true, {true, false}, 0), modifiers, nullptr, nullptr),
              std::nullopt);
    // Alt reaches this code by two ways: the held pair makes the release a system one, while the
    // left Alt bit comes from the state that the press above changed.
    EXPECT_EQ(form_key_code(key_event_of_keycode(41, false, {true, false}, 0), modifiers, nullptr, nullptr),
              0x21 | kLeftAltBit | kSysKeyUpBit);
}

TEST(X11Translation, BoundCodesNameWhatToGrab) {
    // Modifiers are dropped when the targets are collected: 0x1E with left Ctrl yields keycode 38
    // alone, not Ctrl's keycode 37. The two forms of 0x4D yield 114 and 85, and 0x2FA adds to
    // neither set.
    const GrabTargets targets = grab_targets_of({kMiddleButton, kXButton1, kXButton2, kWheelForward, kHWheelRight,
                                                 0x1E | kLeftCtrlBit, 0x4D | kExtendedBit, 0x4D, 0x2FA});
    EXPECT_EQ(targets.buttons, (std::set<unsigned>{2, 4, 7, 8, 9}));
    EXPECT_EQ(targets.keycodes, (std::set<unsigned>{38, 114, 85}));
    EXPECT_EQ(grab_targets_of({}), GrabTargets{});
}

using platform::test::button_input;
using platform::test::kExtended;
using platform::test::key_by_scan;
using platform::test::key_by_vk;
using platform::test::kUp;
using platform::test::wheel_input;

TEST(X11Translation, InjectedInputsBecomeXTestCalls) {
    using K = FakeEvent::Kind;
    // The events are listed in sending order, and an empty list means nothing is sent. A wheel
    // amount becomes one press and release pair per 120, so 240 gives two full pairs and 0 gives
    // none.
    const struct {
        const char* name;
        InjectedInput input;
        std::vector<FakeEvent> events;
    } cases[] = {
        {"scan press", key_by_scan(0x1E), {{K::key, 38, true}}},
        {"scan release", key_by_scan(0x1E, kUp), {{K::key, 38, false}}},
        {"extended scan", key_by_scan(0x4D, kExtended), {{K::key, 114, true}}},
        {"plain scan 4D", key_by_scan(0x4D), {{K::key, 85, true}}},
        {"Ctrl by virtual key", key_by_vk(0x11), {{K::key, 37, true}}},
        {"right Ctrl release", key_by_vk(0xA3, kUp), {{K::key, 105, false}}},
        {"V by virtual key", key_by_vk(0x56), {{K::key, 55, true}}},
        {"unknown scan", key_by_scan(0x7F), {}},
        {"left down", button_input(MouseButton::left), {{K::button, 1, true}}},
        {"right up", button_input(MouseButton::right, kUp), {{K::button, 3, false}}},
        {"middle down", button_input(MouseButton::middle), {{K::button, 2, true}}},
        {"X1 down", button_input(MouseButton::x1), {{K::button, 8, true}}},
        {"X2 up", button_input(MouseButton::x2, kUp), {{K::button, 9, false}}},
        {"wheel forward", wheel_input(120), {{K::button, 4, true}, {K::button, 4, false}}},
        {"wheel backward", wheel_input(-120), {{K::button, 5, true}, {K::button, 5, false}}},
        {"two notches",
         wheel_input(240),
         {{K::button, 4, true}, {K::button, 4, false}, {K::button, 4, true}, {K::button, 4, false}}},
        {"a wheel turned by nothing", wheel_input(0), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fake_events_of(c.input), c.events);
    }
}

TEST(X11InjectedLog, ClaimsOnlyWhatWasSentAndNotYetClaimed) {
    InjectedLog log;
    const FakeEvent a_down{FakeEvent::Kind::key, 38, true};
    const FakeEvent a_up{FakeEvent::Kind::key, 38, false};
    const FakeEvent left_down{FakeEvent::Kind::button, 1, true};
    log.note(a_down, 1000);
    log.note(left_down, 1000);
    // A claim has to match the direction as well as the kind and the number. This refused claim
    // must also leave the press of key 38 in the log, since it is claimed below.
    EXPECT_FALSE(log.claim(a_up, 1001)) << "another program's release of the same key";
    // The button was noted after the key but is claimed first, so the log has to look past an
    // older entry without discarding it.
    EXPECT_TRUE(log.claim(left_down, 1001)) << "reported out of order";
    EXPECT_TRUE(log.claim(a_down, 1002));
    EXPECT_FALSE(log.claim(a_down, 1003)) << "each entry is used once";
}

TEST(X11InjectedLog, LostEntriesExpire) {
    InjectedLog log;
    const FakeEvent a_down{FakeEvent::Kind::key, 38, true};
    log.note(a_down, 1000);
    // This is one millisecond past the lifetime. Without expiry, an entry whose event never
    // arrived could mark a much later press as ours.
    EXPECT_FALSE(log.claim(a_down, 1000 + InjectedLog::kLifetimeMs + 1));
}

TEST(X11InjectedAttribution, OnlyOurOwnInputOnTheXTestDevicesIsInjected) {
    constexpr int kXTestKeyboard = 5;
    constexpr int kRealKeyboard = 7;
    InjectedLog log;
    // The attribution works on this same log, not on a copy: the entry noted after its
    // construction is still found. The log must therefore outlive it.
    InjectedAttribution attribution(log);
    attribution.set_xtest_devices({kXTestKeyboard});
    log.note({FakeEvent::Kind::key, 38, true}, 1000);
    // Being refused for the device must not use up the entry, because the XTest keyboard's claim
    // on the next line needs it.
    EXPECT_FALSE(attribution.claim(kRealKeyboard, FakeEvent::Kind::key, 38, true, 1001))
        << "a real keyboard's press is real even while one of ours is under way";
    EXPECT_TRUE(attribution.claim(kXTestKeyboard, FakeEvent::Kind::key, 38, true, 1001));
    EXPECT_FALSE(attribution.claim(kXTestKeyboard, FakeEvent::Kind::key, 38, true, 1002))
        << "another program's XTest press after ours is real";
}

TEST(X11InjectedAttribution, AGrabbedPressKeepsTheAnswerItGotWhenHeardRaw) {
    constexpr int kXTestPointer = 4;
    InjectedLog log;
    InjectedAttribution attribution(log);
    attribution.set_xtest_devices({kXTestPointer});
    // Ours, heard raw; then another program's press of the same button before our held event comes.
    log.note({FakeEvent::Kind::button, 2, true}, 1000);
    // This uses up the log entry from 1000 and keeps the answer under server time 500. The last
    // two arguments are different clocks: the server's time of the press, then the local time that
    // the log works with.
    attribution.note_grabbed_press(kXTestPointer, FakeEvent::Kind::button, 2, 500, 1001);
    log.note({FakeEvent::Kind::button, 2, true}, 1002);
    // The kept answer is used here, so the entry noted at 1002 stays in the log for the next held
    // press.
    EXPECT_TRUE(attribution.held_press_is_injected(kXTestPointer, FakeEvent::Kind::button, 2, 500, 1003));
    // A held press that was never heard raw (made while the grab was already active) is told when it comes, and
    // the answer kept above is used only once.
    EXPECT_TRUE(attribution.held_press_is_injected(kXTestPointer, FakeEvent::Kind::button, 2, 500, 1004));
    // The kept answer and both log entries are spent by now, so the same press is no longer taken
    // for ours.
    EXPECT_FALSE(attribution.held_press_is_injected(kXTestPointer, FakeEvent::Kind::button, 2, 500, 1005));
    // A real press heard raw, whose held event comes with another server time: that one is told on its own.
    attribution.note_grabbed_press(kXTestPointer, FakeEvent::Kind::button, 8, 600, 1006);
    log.note({FakeEvent::Kind::button, 8, true}, 1007);
    // Server time 601 does not match the answer kept for 600, so the log is asked instead and its
    // entry from 1007 is claimed.
    EXPECT_TRUE(attribution.held_press_is_injected(kXTestPointer, FakeEvent::Kind::button, 8, 601, 1008));
    // The press at 600 had no log entry when it was heard raw, and the later entry went to the
    // press at 601.
    EXPECT_FALSE(attribution.held_press_is_injected(kXTestPointer, FakeEvent::Kind::button, 8, 600, 1009));
}

TEST(X11GrabVariants, EachNeededStateAlsoWithTheLocks) {
    // Left and right modifiers fold into one X mask each, as X states do not tell the sides apart.
    const uint32_t ctrl_a = 0x1E | kLeftCtrlBit;
    const uint32_t shift_alt_a = 0x1E | kRightShiftBit | kLeftAltBit;
    // An X grab fires only on an exact modifier state, so Caps Lock or Num Lock (usually Mod2)
    // would defeat it unless those states are grabbed too. Three distinct states times four lock
    // combinations give these twelve.
    const std::vector<unsigned> expected = {
        0,
        LockMask,
        Mod2Mask,
        LockMask | Mod2Mask,
        ControlMask,
        ControlMask | LockMask,
        ControlMask | Mod2Mask,
        ControlMask | LockMask | Mod2Mask,
        ShiftMask | Mod1Mask,
        ShiftMask | Mod1Mask | LockMask,
        ShiftMask | Mod1Mask | Mod2Mask,
        ShiftMask | Mod1Mask | LockMask | Mod2Mask,
    };
    // The list above is grouped by state for reading, while the result comes in ascending order.
    std::vector<unsigned> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    // The Ctrl code is passed twice and must not add its states twice.
    EXPECT_EQ(modifier_states_for({0x1E, ctrl_a, shift_alt_a, ctrl_a}), sorted);
    // The modifiers play no part in the match, so both codes on keycode 38 are returned. The flag
    // tells whether the number is a keycode or a button.
    EXPECT_EQ(codes_grabbed_by({0x1E, kMiddleButton, ctrl_a, 0x30}, false, 38), (std::vector<uint32_t>{0x1E, ctrl_a}));
    EXPECT_EQ(codes_grabbed_by({0x1E, kMiddleButton}, true, 2), (std::vector<uint32_t>{kMiddleButton}));
}

using Fakes = std::vector<FakeEvent>;
constexpr auto kButton = FakeEvent::Kind::button;
constexpr auto kKey = FakeEvent::Kind::key;

TEST(X11DeviceHold, APointerHandsOnWhatItDoesBesideTheHeldButtonUntilItsButtonsAreUp) {
    // Button 8 is the held one, and the hold starts with the pointer at 100, 100. The last
    // argument of on_button tells whether the event was consumed.
    DeviceHold hold = DeviceHold::pointer(8, 100, 100);
    EXPECT_EQ(hold.on_button(1, true, false), (Fakes{{kButton, 1, true}})) << "a left click while held";
    EXPECT_EQ(hold.on_button(9, true, true), Fakes{}) << "another bound button, consumed";
    // The pointer is still where the hold began, so there is no movement to hand on.
    EXPECT_FALSE(hold.on_motion(100, 100));
    const auto moved = hold.on_motion(103.5, 98);
    ASSERT_TRUE(moved);
    EXPECT_DOUBLE_EQ(moved->dx, 3.5);
    EXPECT_DOUBLE_EQ(moved->dy, -2);
    EXPECT_EQ(hold.on_button(8, false, false), Fakes{}) << "the held button's release is ours";
    EXPECT_FALSE(hold.over()) << "the server holds the device while any of its buttons is down";
    // The release is not flagged as consumed, yet it is withheld because its press was. The hold
    // has to remember which presses it handed on.
    EXPECT_EQ(hold.on_button(9, false, false), Fakes{});
    // The press of button 1 was handed on, so its release must follow or the button would stay
    // down for the receiver.
    EXPECT_EQ(hold.on_button(1, false, false), (Fakes{{kButton, 1, false}}));
    EXPECT_TRUE(hold.over());
    EXPECT_EQ(hold.on_button(1, true, false), Fakes{}) << "nothing is handed on after the hold";
    EXPECT_FALSE(hold.on_motion(120, 120));
}

TEST(X11DeviceHold, AKeyboardHandsOnOtherKeysAndLetsGoOfKeysDownBeforeTheHold) {
    constexpr unsigned kCtrl = 37, kA = 38, kB = 56, kF5 = 71;
    // The bits are indexed by keycode. The held key is set as well, being down itself, but unlike
    // Ctrl its release below hands nothing on.
    std::bitset<256> before;
    before.set(kCtrl);
    before.set(kA);
    DeviceHold hold = DeviceHold::keyboard(kA, before);
    EXPECT_EQ(hold.on_key(kA, true, true), Fakes{}) << "the held key's repeat";
    EXPECT_EQ(hold.on_key(kB, true, false), (Fakes{{kKey, kB, true}}));
    EXPECT_EQ(hold.on_key(kF5, true, true), Fakes{});
    EXPECT_EQ(hold.on_key(kCtrl, false, false), (Fakes{{kKey, kCtrl, true}, {kKey, kCtrl, false}}))
        << "Ctrl went down before the hold: pressed and let go by our device";
    EXPECT_EQ(hold.on_key(kF5, false, false), Fakes{});
    EXPECT_EQ(hold.on_key(kB, false, false), (Fakes{{kKey, kB, false}}));
    // Key A, which began the hold, is still down.
    EXPECT_FALSE(hold.over());
    EXPECT_EQ(hold.on_key(kA, false, false), Fakes{});
    EXPECT_TRUE(hold.over());
}

// The answers given to XTest presses as they were heard raw, taken by their held events: in order at the same server
// time, those kept from before a held event's time were dropped by the server and are counted by their answer, as
// are those whose held event does not come in time. A held press nothing was kept for gets no answer.
TEST(X11HeldAnswers, HeldEventsTakeTheirAnswerAndTheRestCountAsDropped) {
    using Kind = HeldAnswers::Kind;
    HeldAnswers answers;
    answers.keep(Kind::button, 2, 100, Verdict::consume, 5000);
    answers.keep(Kind::button, 2, 100, Verdict::pass, 5000);
    answers.keep(Kind::button, 2, 101, Verdict::consume, 5000);
    answers.keep(Kind::button, 2, 103, Verdict::pass, 5000);
    answers.keep(Kind::key, 71, 101, Verdict::consume, 5000);
    // Two answers share server time 100, and the one kept first is given first.
    EXPECT_EQ(answers.take(Kind::button, 2, 100), Verdict::consume);
    // Taking the answer for 103 passes over the second one for 100 (pass) and the one for 101
    // (consume), which gives the counts of one each below. The key's answer for 101 is left alone.
    EXPECT_EQ(answers.take(Kind::button, 2, 103), Verdict::pass) << "101 and the second 100 were dropped";
    EXPECT_EQ(answers.take(Kind::button, 2, 103), std::nullopt);
    EXPECT_EQ(answers.take(Kind::button, 3, 103), std::nullopt);
    HeldAnswers::Dropped dropped = answers.take_dropped(5500);
    EXPECT_EQ(dropped.consumed, 1u);
    EXPECT_EQ(dropped.passed, 1u);
    EXPECT_FALSE(answers.empty()) << "the key's held event may still come";
    // An answer expires when exactly kMatchMs has gone by. The earlier counts were handed out
    // already, so only the key's answer is counted now.
    dropped = answers.take_dropped(5000 + HeldAnswers::kMatchMs);
    EXPECT_EQ(dropped.consumed, 1u);
    EXPECT_EQ(dropped.passed, 0u);
    EXPECT_TRUE(answers.empty());
    // Server times wrap around.
    answers.keep(Kind::key, 71, 0xFFFFFFFFu, Verdict::consume, 9000);
    // Time 2 comes three ticks after 0xFFFFFFFF, so the kept answer is the older one although its
    // number is larger. A plain less-than comparison would take it for a later press.
    EXPECT_EQ(answers.take(Kind::key, 71, 2), std::nullopt);
    // The local time is still 9000, so the count comes from the take above and not from expiry.
    EXPECT_EQ(answers.take_dropped(9000).consumed, 1u);
}

} // namespace
} // namespace quillet::platform::x11
