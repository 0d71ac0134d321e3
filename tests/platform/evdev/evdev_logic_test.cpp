// The kernel-device backend's mappings and its frame filter, checked without a device.

#include "common/event_forming.h"
#include "common/macro_codes.h"
#include "platform/evdev/device_capabilities.h"
#include "platform/evdev/evdev_translation.h"
#include "platform/evdev/frame_filter.h"
#include "platform/linux/input/key_table.h"
#include "tests/platform/injected_inputs.h"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace quillet::platform::evdev {
namespace {

// What goes on of one frame.
std::vector<InputEvent> filtered(FrameFilter& filter, const std::vector<InputEvent>& frame, const DeviceTraits& traits,
                                 const WheelHold& hold, KeySet& down, FrameAnswers& answers) {
    // The result starts empty on every call, so it holds what this one frame left. `filter` and
    // `down` come in by reference instead, because held keys and modifiers must carry over from
    // one frame to the next.
    std::vector<InputEvent> out;
    filter.filter(frame, traits, hold, down, answers, 0, out);
    return out;
}

// The codes a sequence of kernel key events forms, as the engine and the recorder form them.
std::vector<uint32_t> codes_of_keys(const std::vector<std::pair<uint16_t, int32_t>>& keys) {
    // One filter and one key set serve the whole sequence. With new ones for each event, a Shift
    // pressed in one frame would be forgotten by the time the A of the next frame arrives.
    FrameFilter filter;
    KeySet down;
    // The running modifier state, which form_key_code takes along for every key. It must outlive
    // the single call: the press of A gets kLeftShiftBit from the Shift event that came before it.
    uint32_t modifiers = 0;
    std::vector<uint32_t> codes;
    // A local class cannot use the enclosing function's local variables directly, so it is handed
    // references to them. Both variables have to outlive the collector.
    struct Collect : FrameAnswers {
        uint32_t& modifiers;
        std::vector<uint32_t>& codes;
        Collect(uint32_t& m, std::vector<uint32_t>& c) : modifiers(m), codes(c) {}
        Verdict on_key(const KeyEvent& event) override {
            // A modifier by itself forms no code and adds nothing here; its press shows up as a
            // bit in the codes of the keys that follow. Keys without a code of their own are left
            // out in the same way.
            if (const auto code = form_key_code(event, modifiers, nullptr, nullptr)) {
                codes.push_back(*code);
            }
            return Verdict::pass;
        }
        Verdict on_mouse(const MouseEvent&) override { return Verdict::pass; }
    } collect(modifiers, codes);
    for (const auto& [code, value] : keys) {
        // Each key event goes in as a frame of its own, from a grabbed device. A keyboard that is
        // not grabbed would offer its modifiers alone, and the letters would never reach the
        // collector.
        filtered(filter, {{EV_KEY, code, value}}, DeviceTraits{true}, WheelHold{}, down, collect);
    }
    return codes;
}

// Every case lists the raw events and the complete list of codes they form. Scan code 0x4D shows
// why the extended bit matters: the right arrow and keypad 6 share that number and differ in
// kExtendedBit alone. Releasing F while Alt is held gives kSysKeyUpBit in place of kKeyUpBit, and
// a repeat, value 2, forms the same code as a press.
TEST(EvdevKeys, KeysFormTheCodesOfTheTargetDesktop) {
    const struct {
        const char* name;
        std::vector<std::pair<uint16_t, int32_t>> keys;
        std::vector<uint32_t> codes;
    } cases[] = {
        {"A with left Shift",
         {{KEY_LEFTSHIFT, 1}, {KEY_A, 1}, {KEY_A, 0}, {KEY_LEFTSHIFT, 0}},
         {0x1E | kLeftShiftBit, 0x1E | kLeftShiftBit | kKeyUpBit}},
        {"A with right Ctrl", {{KEY_RIGHTCTRL, 1}, {KEY_A, 1}}, {0x1E | kRightCtrlBit}},
        {"F with left Alt is a system key",
         {{KEY_LEFTALT, 1}, {KEY_F, 1}, {KEY_F, 0}},
         {0x21 | kLeftAltBit, 0x21 | kLeftAltBit | kSysKeyUpBit}},
        {"right Alt and right Shift",
         {{KEY_RIGHTALT, 1}, {KEY_RIGHTSHIFT, 1}, {KEY_B, 1}},
         {0x30 | kRightAltBit | kRightShiftBit}},
        {"the Windows keys", {{KEY_LEFTMETA, 1}, {KEY_RIGHTMETA, 1}, {KEY_E, 1}}, {0x12 | kLeftWinBit | kRightWinBit}},
        {"right arrow is extended",
         {{KEY_RIGHT, 1}, {KEY_RIGHT, 0}},
         {0x4D | kExtendedBit, 0x4D | kExtendedBit | kKeyUpBit}},
        {"keypad 6 is not", {{KEY_KP6, 1}}, {0x4D}},
        {"keypad Enter and Enter", {{KEY_KPENTER, 1}, {KEY_ENTER, 1}}, {0x1C | kExtendedBit, 0x1C}},
        {"auto-repeat is a press again", {{KEY_K, 1}, {KEY_K, 2}, {KEY_K, 0}}, {0x25, 0x25, 0x25 | kKeyUpBit}},
        {"F12", {{KEY_F12, 1}}, {0x58}},
        {"the main-row 0", {{KEY_0, 1}, {KEY_0, 0}}, {0x0B, 0x0B | kKeyUpBit}},
        {"codes past the X keycodes have none", {{KEY_MICMUTE, 1}, {KEY_OK, 1}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing whole lists also catches codes too many, such as one formed for the Shift
        // press itself.
        EXPECT_EQ(codes_of_keys(c.keys), c.codes);
    }
}

// Two kernel names can lead to one code: BTN_SIDE and BTN_BACK both form kXButton1, BTN_EXTRA and
// BTN_FORWARD both kXButton2. For the wheels, the sign of the value picks the direction. An empty
// mouse_code means that no event may be formed at all, as for BTN_TASK and REL_DIAL.
TEST(EvdevKeys, ButtonsAndNotchesFormTheMouseCodes) {
    const struct {
        uint16_t type;
        uint16_t code;
        int32_t value;
        std::optional<uint32_t> mouse_code;
    } cases[] = {
        {EV_KEY, BTN_LEFT, 1, kLeftButton},      {EV_KEY, BTN_LEFT, 0, kLeftButton | kKeyUpBit},
        {EV_KEY, BTN_RIGHT, 1, kRightButton},    {EV_KEY, BTN_MIDDLE, 0, kMiddleButton | kKeyUpBit},
        {EV_KEY, BTN_SIDE, 1, kXButton1},        {EV_KEY, BTN_BACK, 0, kXButton1 | kKeyUpBit},
        {EV_KEY, BTN_EXTRA, 1, kXButton2},       {EV_KEY, BTN_FORWARD, 1, kXButton2},
        {EV_KEY, BTN_TASK, 1, std::nullopt},     {EV_REL, REL_WHEEL, 1, kWheelForward},
        {EV_REL, REL_WHEEL, -1, kWheelBackward}, {EV_REL, REL_HWHEEL, 1, kHWheelRight},
        {EV_REL, REL_HWHEEL, -1, kHWheelLeft},   {EV_REL, REL_DIAL, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.value));
        // Buttons and wheels have separate translators, so the event type chooses which one is
        // tested. The 9 is an arbitrary time that must come out again unchanged below.
        const auto event =
            c.type == EV_KEY ? button_event_of(c.code, c.value, 9) : wheel_notch_event_of(c.code, c.value, 9);
        // This has to be an ASSERT, which leaves the test on failure: an event where none was
        // expected would otherwise have the empty mouse_code dereferenced below.
        ASSERT_EQ(event.has_value(), c.mouse_code.has_value());
        if (event) {
            EXPECT_EQ(form_mouse_code(*event), *c.mouse_code);
            EXPECT_EQ(event->time, 9u);
        }
    }
}

using platform::test::button_input;
using platform::test::kExtended;
using platform::test::key_by_scan;
using platform::test::key_by_vk;
using platform::test::kUp;
using platform::test::wheel_input;

// The report that ends a group of events. Frames go into the filter without it, and the filter
// appends it when something of the frame is left to send.
constexpr InputEvent kSyn{EV_SYN, SYN_REPORT, 0};

// A report must follow each step, so two notches, 240, become two complete groups of one notch
// each, not a single turn of 2. One notch is sent on both axes: 1 on REL_WHEEL and 120 on
// REL_WHEEL_HI_RES. Input that means nothing, an unknown scan code or a turn of 0, yields an empty
// list, without even a lone report.
TEST(EvdevInjection, InputsBecomeKernelEventsStepByStep) {
    const struct {
        const char* name;
        InjectedInput input;
        std::vector<InputEvent> events;
    } cases[] = {
        {"scan press", key_by_scan(0x1E), {{EV_KEY, KEY_A, 1}, kSyn}},
        {"scan release", key_by_scan(0x1E, kUp), {{EV_KEY, KEY_A, 0}, kSyn}},
        {"extended scan", key_by_scan(0x4D, kExtended), {{EV_KEY, KEY_RIGHT, 1}, kSyn}},
        {"plain scan 4D", key_by_scan(0x4D), {{EV_KEY, KEY_KP6, 1}, kSyn}},
        {"Ctrl of a paste", key_by_vk(0x11), {{EV_KEY, KEY_LEFTCTRL, 1}, kSyn}},
        {"V of a paste", key_by_vk(0x56, kUp), {{EV_KEY, KEY_V, 0}, kSyn}},
        {"right Windows", key_by_vk(0x5C), {{EV_KEY, KEY_RIGHTMETA, 1}, kSyn}},
        {"unknown scan", key_by_scan(0x7F), {}},
        {"left down", button_input(MouseButton::left), {{EV_KEY, BTN_LEFT, 1}, kSyn}},
        {"right up", button_input(MouseButton::right, kUp), {{EV_KEY, BTN_RIGHT, 0}, kSyn}},
        {"middle down", button_input(MouseButton::middle), {{EV_KEY, BTN_MIDDLE, 1}, kSyn}},
        {"X1 down", button_input(MouseButton::x1), {{EV_KEY, BTN_SIDE, 1}, kSyn}},
        {"X2 up", button_input(MouseButton::x2, kUp), {{EV_KEY, BTN_EXTRA, 0}, kSyn}},
        {"wheel forward", wheel_input(120), {{EV_REL, REL_WHEEL, 1}, {EV_REL, REL_WHEEL_HI_RES, 120}, kSyn}},
        {"wheel backward", wheel_input(-120), {{EV_REL, REL_WHEEL, -1}, {EV_REL, REL_WHEEL_HI_RES, -120}, kSyn}},
        {"two notches",
         wheel_input(240),
         {{EV_REL, REL_WHEEL, 1},
          {EV_REL, REL_WHEEL_HI_RES, 120},
          kSyn,
          {EV_REL, REL_WHEEL, 1},
          {EV_REL, REL_WHEEL_HI_RES, 120},
          kSyn}},
        {"a wheel turned by nothing", wheel_input(0), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(events_of_injected(c.input), c.events);
    }
}

// The round trip runs from kernel code to key event, to formed code, to injected scan code, and
// back to a kernel code. KEY_RIGHT, for example, forms 0x4D with kExtendedBit and comes back as
// KEY_RIGHT; if the extended flag were lost on the way, it would come back as KEY_KP6.
TEST(EvdevInjection, EveryRecordedKeyPlaysBackAsTheSameKey) {
    // A key recorded on this backend is stored as its code and injected by scan code: it must come back as the key
    // that was pressed.
    int played = 0;
    // Code 0 is KEY_RESERVED, no real key, so counting starts at 1. The loop ends at the first
    // code without a key event, so it covers one unbroken run of codes; a gap would cut it short.
    for (uint16_t code = 1; linux_desktop::has_key_event(code); ++code) {
        const auto event = key_event_of(code, 1, {}, 0);
        ASSERT_TRUE(event);
        // Modifiers form no code of their own, so they must be skipped before the result of
        // form_key_code is dereferenced below.
        if (modifier_bit_of(event->vk) != 0) {
            continue;
        }
        // Fresh for every key, so no modifier bit gets into the formed code: its low byte is the
        // scan code, and kExtendedBit is tested separately.
        uint32_t modifiers = 0;
        const uint32_t formed = *form_key_code(*event, modifiers, nullptr, nullptr);
        if (!linux_desktop::key_code_of_scan(formed & 0xFFu, (formed & kExtendedBit) != 0)) {
            continue; // keys beyond the PC keyboard's scan codes: recorded, but not typed back
        }
        SCOPED_TRACE(code);
        // The stored code and the injected input mark an extended key with different constants, so
        // the bit is translated rather than passed through.
        const unsigned flags = (formed & kExtendedBit) ? kExtended : 0;
        const std::vector<InputEvent> events = events_of_injected(key_by_scan(formed & 0xFFu, flags));
        // The key event and its report. This also guards the access to the first element below.
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0], (InputEvent{EV_KEY, code, 1}));
        ++played;
    }
    // Since the loop skips keys, it could pass without having compared anything. The lower bound
    // makes sure that most of a keyboard really made the round trip.
    EXPECT_GE(played, 90) << "every key of a PC keyboard";
}

// Answers as a script says and notes what it was asked.
class ScriptedAnswers : public FrameAnswers {
public:
    // Compared through codes_match, not by equality: listing kMiddleButton also consumes the
    // button's release, whose code carries kKeyUpBit.
    std::vector<uint32_t> consumed_codes;
    // Movement has no code to put in the list above, so it is consumed through a switch of its
    // own.
    bool consume_movement = false;
    // Holds the questions in the order they came, whatever the answer was, so a test can check how
    // often the filter asked as well as what it let through.
    std::vector<uint32_t> asked;

    // Movement shows among the codes as this.
    static constexpr uint32_t kMovement = 0x200;

    Verdict on_key(const KeyEvent& event) override {
        const auto code = form_key_code(event, modifiers_, nullptr, nullptr);
        if (!code) {
            // A key that forms no code, such as a modifier, is noted by its virtual key instead:
            // left Shift appears as 0xA0 on press and on release alike.
            asked.push_back(event.vk);
            return Verdict::pass;
        }
        return answer(*code);
    }
    Verdict on_mouse(const MouseEvent& event) override {
        // Movement is handled before form_mouse_code is called, which is for buttons and notches.
        if (event.action == MouseAction::move) {
            asked.push_back(kMovement);
            return consume_movement ? Verdict::consume : Verdict::pass;
        }
        return answer(form_mouse_code(event));
    }

private:
    Verdict answer(uint32_t code) {
        asked.push_back(code);
        for (const uint32_t consumed : consumed_codes) {
            if (codes_match(code, consumed)) {
                return Verdict::consume;
            }
        }
        return Verdict::pass;
    }
    // Kept across calls, so one object must see all the frames of a test for a later key to carry
    // an earlier modifier.
    uint32_t modifiers_ = 0;
};

// One frame with everything that decides its fate. `consumed` scripts the answers and `hold` names
// the wheel directions held back; neither is derived from the other, so a case about a bound wheel
// has to set both to match.
struct FrameCase {
    const char* name;
    std::vector<InputEvent> frame;
    std::vector<uint32_t> consumed;
    DeviceTraits traits;
    WheelHold hold;
    std::vector<InputEvent> out;
};

constexpr DeviceTraits kGrabbed{true};
// The first flag stands for the forward wheel. With it set, a positive high-resolution movement
// too small for a notch is withheld, while backward turns go through.
constexpr WheelHold kHoldForward{true, false, false, false};

// A scan code event belongs to the key event after it. In the F5 case, 0x7003e comes before the
// consumed F5 and is dropped with it, while 0x70004 stays with A. A high-resolution value of 30 is
// a quarter of a notch: no notch event comes with it to be answered for, so the hold alone
// decides. Once nothing is left, the closing report goes too.
TEST(EvdevFrameFilter, PassesWhatIsNotConsumedUnchangedAndInOrder) {
    const FrameCase cases[] = {
        {"movement and an unbound click",
         {{EV_REL, REL_X, 5}, {EV_REL, REL_Y, -3}, {EV_KEY, BTN_LEFT, 1}},
         {kMiddleButton},
         kGrabbed,
         {},
         {{EV_REL, REL_X, 5}, {EV_REL, REL_Y, -3}, {EV_KEY, BTN_LEFT, 1}, kSyn}},
        {"a bound press goes, the movement with it stays",
         {{EV_MSC, MSC_SCAN, 0x90003}, {EV_KEY, BTN_MIDDLE, 1}, {EV_REL, REL_X, 1}},
         {kMiddleButton},
         kGrabbed,
         {},
         {{EV_REL, REL_X, 1}, kSyn}},
        {"a frame of only a bound press leaves nothing, not even its report",
         {{EV_KEY, BTN_MIDDLE, 0}},
         {kMiddleButton},
         kGrabbed,
         {},
         {}},
        {"a bound key takes its scan code along; the other key keeps its own",
         {{EV_MSC, MSC_SCAN, 0x7003e}, {EV_KEY, KEY_F5, 1}, {EV_MSC, MSC_SCAN, 0x70004}, {EV_KEY, KEY_A, 1}},
         {0x3F},
         kGrabbed,
         {},
         {{EV_MSC, MSC_SCAN, 0x70004}, {EV_KEY, KEY_A, 1}, kSyn}},
        {"a consumed notch takes its high-resolution movement along",
         {{EV_REL, REL_WHEEL_HI_RES, 120}, {EV_REL, REL_WHEEL, 1}},
         {kWheelForward},
         kGrabbed,
         kHoldForward,
         {}},
        {"the other direction passes",
         {{EV_REL, REL_WHEEL_HI_RES, -120}, {EV_REL, REL_WHEEL, -1}},
         {kWheelForward},
         kGrabbed,
         kHoldForward,
         {{EV_REL, REL_WHEEL_HI_RES, -120}, {EV_REL, REL_WHEEL, -1}, kSyn}},
        {"short of a notch, a held direction stays back",
         {{EV_REL, REL_WHEEL_HI_RES, 30}},
         {kWheelForward},
         kGrabbed,
         kHoldForward,
         {}},
        {"short of a notch, another direction passes",
         {{EV_REL, REL_WHEEL_HI_RES, 30}, {EV_REL, REL_HWHEEL_HI_RES, -15}},
         {},
         kGrabbed,
         {},
         {{EV_REL, REL_WHEEL_HI_RES, 30}, {EV_REL, REL_HWHEEL_HI_RES, -15}, kSyn}},
        {"a plain wheel's notches pass as they are, its twin having no high-resolution axis either",
         {{EV_REL, REL_WHEEL, -2}, {EV_REL, REL_HWHEEL, 1}},
         {},
         kGrabbed,
         {},
         {{EV_REL, REL_WHEEL, -2}, {EV_REL, REL_HWHEEL, 1}, kSyn}},
        {"events the hooks have no event for pass",
         {{EV_MSC, MSC_TIMESTAMP, 1200}, {EV_KEY, BTN_TASK, 1}, {EV_KEY, KEY_MICMUTE, 1}},
         {kLeftButton},
         kGrabbed,
         {},
         {{EV_MSC, MSC_TIMESTAMP, 1200}, {EV_KEY, BTN_TASK, 1}, {EV_KEY, KEY_MICMUTE, 1}, kSyn}},
        {"a device not grabbed reaches applications by itself",
         {{EV_KEY, KEY_A, 1}, {EV_KEY, BTN_MIDDLE, 1}},
         {},
         DeviceTraits{},
         {},
         {}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // New for every case, so that no key or modifier held in one case can change the outcome
        // of the next.
        FrameFilter filter;
        KeySet down;
        ScriptedAnswers answers;
        answers.consumed_codes = c.consumed;
        EXPECT_EQ(filtered(filter, c.frame, c.traits, c.hold, down, answers), c.out);
    }
}

// A consumed notch is taken out of both axes: 3 - 1 = 2 notches, and 360 - 120 = 240 on the
// high-resolution axis. The two must keep agreeing, since a reader may follow either one.
TEST(EvdevFrameFilter, WhatPassesOfATurnGoesOnAsTheSmallerTurn) {
    // Three notches in one frame, the first consumed (a bound notch whose answer changed mid-turn is the only way).
    struct FirstNotchConsumed : FrameAnswers {
        int notches = 0;
        Verdict on_key(const KeyEvent&) override { return Verdict::pass; }
        // The counter is compared before it goes up, so the first notch is consumed and the second
        // and third pass.
        Verdict on_mouse(const MouseEvent&) override { return notches++ == 0 ? Verdict::consume : Verdict::pass; }
    } answers;
    FrameFilter filter;
    KeySet down;
    // The high-resolution event comes first in the frame and must keep its place, yet its new
    // value depends on the answers for the notches after it. It cannot be passed on before those
    // are known.
    EXPECT_EQ(filtered(filter, {{EV_REL, REL_WHEEL_HI_RES, 360}, {EV_REL, REL_WHEEL, 3}}, kGrabbed, kHoldForward, down,
                       answers),
              (std::vector<InputEvent>{{EV_REL, REL_WHEEL_HI_RES, 240}, {EV_REL, REL_WHEEL, 2}, kSyn}));
    EXPECT_EQ(answers.notches, 3);
}

// A device may report any turn; a wheel never turns further than a hundred and twenty notches in one report.
TEST(EvdevFrameFilter, AnImpossibleTurnIsTakenAsTheLargestOne) {
    struct CountingAnswers : FrameAnswers {
        int notches = 0;
        Verdict on_key(const KeyEvent&) override { return Verdict::pass; }
        Verdict on_mouse(const MouseEvent&) override {
            ++notches;
            return Verdict::pass;
        }
    };
    // Both ends of the range are tried because they fail differently: the smallest value has no
    // positive counterpart in 32 bits, so simply negating it would overflow.
    for (const int32_t turn : {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE(turn);
        const int32_t largest = turn > 0 ? 120 : -120;
        CountingAnswers answers;
        FrameFilter filter;
        KeySet down;
        EXPECT_EQ(filtered(filter, {{EV_REL, REL_WHEEL, turn}}, kGrabbed, WheelHold{}, down, answers),
                  (std::vector<InputEvent>{{EV_REL, REL_WHEEL, largest}, kSyn}));
        // Every notch is asked about separately, so the limit also bounds the work: without it,
        // one report could cause some two billion questions. The check stands before the second
        // call, which goes on counting in the same object.
        EXPECT_EQ(answers.notches, 120);
        // With nothing consumed there is no notch to subtract, so the high-resolution value passes
        // unchanged even at the extremes, while the notch count beside it is still limited to 120.
        EXPECT_EQ(filtered(filter, {{EV_REL, REL_WHEEL_HI_RES, turn}, {EV_REL, REL_WHEEL, turn}}, kGrabbed, WheelHold{},
                           down, answers),
                  (std::vector<InputEvent>{{EV_REL, REL_WHEEL_HI_RES, turn}, {EV_REL, REL_WHEEL, largest}, kSyn}));
    }
}

// Both axes of a frame make up one movement: X and Y together lead to a single question, and its
// answer settles both. When it is consumed, the result is empty, with no report left over.
TEST(EvdevFrameFilter, MovementIsAskedOnceAFrameAndCanBeHeldStill) {
    FrameFilter filter;
    KeySet down;
    ScriptedAnswers answers;
    answers.consume_movement = true;
    EXPECT_TRUE(filtered(filter, {{EV_REL, REL_X, 4}, {EV_REL, REL_Y, 2}}, kGrabbed, {}, down, answers).empty());
    EXPECT_EQ(answers.asked, (std::vector<uint32_t>{ScriptedAnswers::kMovement}));
}

// Modifiers are still offered from such a keyboard because they change the codes of keys pressed
// elsewhere. Of the four events, Shift's press and release are asked about; its repeat and the A
// are not. The frames come out empty whatever the answers are.
TEST(EvdevFrameFilter, KeyboardsNotGrabbedOfferOnlyTheirModifiers) {
    FrameFilter filter;
    KeySet down;
    ScriptedAnswers answers;
    const DeviceTraits listened{};
    for (const InputEvent& event : std::vector<InputEvent>{
             {EV_KEY, KEY_LEFTSHIFT, 1}, {EV_KEY, KEY_LEFTSHIFT, 2}, {EV_KEY, KEY_A, 1}, {EV_KEY, KEY_LEFTSHIFT, 0}}) {
        EXPECT_TRUE(filtered(filter, {event}, listened, {}, down, answers).empty());
    }
    EXPECT_EQ(answers.asked, (std::vector<uint32_t>{0xA0, 0xA0})) << "Shift down and up, no repeat, no A";
    // The set of held keys is kept up to date even for keys nobody was asked about: A was pressed
    // and stays down, and Shift was released again.
    EXPECT_TRUE(down[KEY_A]);
    EXPECT_FALSE(down[KEY_LEFTSHIFT]);
}

// Each keyboard has its own set of held keys, while the filter and the answers are shared. Right
// Alt is never in the second keyboard's set, so the release of G can become a system key only
// through what is shared.
TEST(EvdevFrameFilter, AltHeldOnAnyKeyboardMakesSystemKeys) {
    FrameFilter filter;
    KeySet keyboard;
    KeySet other_keyboard;
    ScriptedAnswers answers;
    filtered(filter, {{EV_KEY, KEY_RIGHTALT, 1}}, DeviceTraits{}, {}, keyboard, answers);
    filtered(filter, {{EV_KEY, KEY_G, 1}}, DeviceTraits{true}, {}, other_keyboard, answers);
    filtered(filter, {{EV_KEY, KEY_G, 0}}, DeviceTraits{true}, {}, other_keyboard, answers);
    // The last question is the one that counts; before it came Alt itself, noted by its virtual
    // key, and the press of G.
    EXPECT_EQ(answers.asked.back(), 0x22 | kRightAltBit | kSysKeyUpBit);
}

// The devices are described by hand, with just enough capabilities to tell the kinds apart. Having
// keys is not sufficient to be a keyboard: the power button has EV_KEY and a key, yet counts as
// neither keyboard nor pointer.
TEST(EvdevDevices, KindsFollowCapabilities) {
    DeviceCapabilities keyboard;
    keyboard.name = "AT Translated Set 2 keyboard";
    keyboard.types[EV_KEY] = keyboard.types[EV_MSC] = keyboard.types[EV_LED] = true;
    for (const uint16_t key : {KEY_A, KEY_F5, KEY_LEFTSHIFT, KEY_RIGHT}) {
        keyboard.keys[key] = true;
    }
    DeviceCapabilities mouse;
    mouse.name = "Gaming Mouse";
    mouse.types[EV_KEY] = mouse.types[EV_REL] = true;
    for (const uint16_t button : {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE, BTN_SIDE}) {
        mouse.keys[button] = true;
    }
    for (const uint16_t axis : {REL_X, REL_Y, REL_WHEEL, REL_WHEEL_HI_RES}) {
        mouse.relative_axes[axis] = true;
    }
    // A copy of the mouse that differs in EV_ABS alone, so absolute axes must be what makes it
    // left alone. The virtual device below is likewise the same mouse under another name.
    DeviceCapabilities touchpad = mouse;
    touchpad.types[EV_ABS] = true;
    DeviceCapabilities ours = mouse;
    ours.name = kVirtualDeviceName;
    DeviceCapabilities power_button;
    power_button.types[EV_KEY] = true;
    power_button.keys[KEY_POWER] = true;

    EXPECT_TRUE(keyboard.keyboard());
    EXPECT_FALSE(keyboard.pointer());
    EXPECT_TRUE(mouse.pointer());
    EXPECT_FALSE(mouse.keyboard());
    EXPECT_FALSE(power_button.keyboard());
    EXPECT_FALSE(power_button.pointer());
    EXPECT_TRUE(touchpad.left_alone());
    EXPECT_TRUE(ours.left_alone());
    EXPECT_FALSE(mouse.left_alone());
    EXPECT_FALSE(keyboard.left_alone());

    // The expected answers follow from the capabilities set above. The keyboard has KEY_RIGHT but
    // not KEY_KP6, so 0x4D is possible with the extended bit and not without it. The mouse has
    // BTN_SIDE but no BTN_EXTRA, and REL_WHEEL but no REL_HWHEEL.
    const struct {
        uint32_t code;
        bool keyboard;
        bool mouse;
    } cases[] = {
        {0x3F, true, false},                // F5
        {0x1E | kLeftCtrlBit, true, false}, // A with Ctrl: the key is what is grabbed
        {0x4D | kExtendedBit, true, false}, // right arrow
        {0x4D, false, false},               // keypad 6
        {kMiddleButton, false, true},
        {kXButton1, false, true},
        {kXButton2, false, false},
        {kWheelForward, false, true},
        {kHWheelRight, false, false},
        {0x2FA, false, false}, // a delta of two notches is never formed here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(keyboard.can_send(c.code), c.keyboard);
        EXPECT_EQ(mouse.can_send(c.code), c.mouse);
    }
}

// The wanted and unwanted codes are interleaved: KEY_OK and KEY_MACRO1 have higher numbers than
// the joystick and pen buttons, and BTN_TRIGGER_HAPPY1 lies higher still. One upper limit would
// therefore not do.
TEST(EvdevDevices, TheVirtualDeviceLooksLikeAKeyboardAndAMouseOnly) {
    const KeySet keys = virtual_device_keys();
    for (const uint16_t key : {KEY_ESC, KEY_A, KEY_RIGHTMETA, KEY_MICMUTE, BTN_LEFT, BTN_SIDE, BTN_EXTRA, BTN_BACK,
                               BTN_FORWARD, BTN_TASK, KEY_OK, KEY_MACRO1, KEY_KBD_LCD_MENU5}) {
        EXPECT_TRUE(keys[key]) << key;
    }
    // Linux desktops sort input devices by the codes they announce, so a pen or gamepad button
    // here could get the virtual device treated as a tablet or a game controller.
    for (const uint16_t key : {KEY_RESERVED, BTN_0, BTN_JOYSTICK, BTN_GAMEPAD, BTN_TOOL_PEN, BTN_TOUCH, BTN_STYLUS,
                               BTN_DPAD_UP, BTN_TRIGGER_HAPPY1}) {
        EXPECT_FALSE(keys[key]) << key;
    }
}

} // namespace
} // namespace quillet::platform::evdev
