// What both Linux backends share, checked without a device or a server: the key table in the kernel's key codes,
// the modifier keys held while a key goes down or up, and the handshake of the hooks with their input thread.

#include "platform/linux/input/burst_losses.h"
#include "platform/linux/input/hook_handshake.h"
#include "platform/linux/input/key_events.h"
#include "platform/linux/input/key_table.h"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <optional>
#include <thread>
#include <vector>

namespace quillet::platform::linux_desktop {
namespace {

// One key seen from both sides: the kernel's key code, and the scan code, extended flag and
// virtual key that belong to it. The name only labels a failure.
struct KeyCase {
    const char* name;
    uint16_t key_code;
    uint32_t scan;
    bool extended;
    uint32_t vk;
};

// The extended flag is part of a key's identity, as some scan codes appear twice: 0x4D is keypad 6
// without it and Right with it, and 0x1C is Return or keypad Enter.
const KeyCase kKeys[] = {
    {"Escape", KEY_ESC, 0x01, false, 0x1B},
    {"1", KEY_1, 0x02, false, 0x31},
    {"0", KEY_0, 0x0B, false, 0x30},
    {"A", KEY_A, 0x1E, false, 0x41},
    {"Z", KEY_Z, 0x2C, false, 0x5A},
    {"Return", KEY_ENTER, 0x1C, false, 0x0D},
    {"left Ctrl", KEY_LEFTCTRL, 0x1D, false, 0xA2},
    {"left Shift", KEY_LEFTSHIFT, 0x2A, false, 0xA0},
    {"right Shift", KEY_RIGHTSHIFT, 0x36, false, 0xA1},
    {"left Alt", KEY_LEFTALT, 0x38, false, 0xA4},
    {"keypad 6", KEY_KP6, 0x4D, false, 0x66},
    {"F1", KEY_F1, 0x3B, false, 0x70},
    {"F12", KEY_F12, 0x58, false, 0x7B},
    {"keypad Enter", KEY_KPENTER, 0x1C, true, 0x0D},
    {"right Ctrl", KEY_RIGHTCTRL, 0x1D, true, 0xA3},
    {"keypad /", KEY_KPSLASH, 0x35, true, 0x6F},
    {"right Alt", KEY_RIGHTALT, 0x38, true, 0xA5},
    {"Home", KEY_HOME, 0x47, true, 0x24},
    {"Up", KEY_UP, 0x48, true, 0x26},
    {"Right", KEY_RIGHT, 0x4D, true, 0x27},
    {"Delete", KEY_DELETE, 0x53, true, 0x2E},
    {"left Windows", KEY_LEFTMETA, 0x5B, true, 0x5B},
    {"right Windows", KEY_RIGHTMETA, 0x5C, true, 0x5C},
    {"Menu", KEY_COMPOSE, 0x5D, true, 0x5D},
};

// Scan code and flag together must lead back to the same key code. The virtual key is checked in
// one direction, because it can't be reversed for every row: Return and keypad Enter share 0x0D.
TEST(LinuxKeyTable, KeyCodesScanCodesAndVirtualKeysAgree) {
    for (const KeyCase& key : kKeys) {
        SCOPED_TRACE(key.name);
        const KeyIdentity identity = key_of(key.key_code);
        EXPECT_EQ(identity.scan, key.scan);
        EXPECT_EQ(identity.extended, key.extended);
        EXPECT_EQ(identity.vk, key.vk);
        EXPECT_EQ(key_code_of_scan(key.scan, key.extended), key.key_code);
    }
}

// The scan code alone loses the extended flag: 0x27 and 0x66 both give 0x4D, though their key
// codes differ. An unknown virtual key gives no key code and scan code 0.
TEST(LinuxKeyTable, VirtualKeysNameTheirKeys) {
    const struct {
        uint32_t vk;
        std::optional<uint16_t> key_code;
        uint32_t scan;
    } cases[] = {
        {0x41, KEY_A, 0x1E},         {0x56, KEY_V, 0x2F},
        {0x11, KEY_LEFTCTRL, 0x1D}, // side-less Ctrl is the left one
        {0x10, KEY_LEFTSHIFT, 0x2A}, {0x12, KEY_LEFTALT, 0x38},
        {0xA3, KEY_RIGHTCTRL, 0x1D}, {0x0D, KEY_ENTER, 0x1C}, // Enter is the main one
        {0x27, KEY_RIGHT, 0x4D},     {0x66, KEY_KP6, 0x4D},
        {0x00, std::nullopt, 0},     {0xFF, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vk);
        EXPECT_EQ(key_code_of_vk(c.vk), c.key_code);
        EXPECT_EQ(scan_of_vk(c.vk), c.scan);
    }
}

// A lookup has to match the flag as well: 0x1E is A when plain, and with the flag it must not fall
// back to A. Scan code 0, the answer for an unknown virtual key, must not name a key either.
TEST(LinuxKeyTable, ScanCodesWithoutAKeyHaveNoKeyCode) {
    EXPECT_EQ(key_code_of_scan(0, false), std::nullopt);
    EXPECT_EQ(key_code_of_scan(0x1E, true), std::nullopt);
    EXPECT_EQ(key_code_of_scan(0x7F, false), std::nullopt);
}

// A question about a side-less Shift, Ctrl or Alt covers both of its keys.
TEST(LinuxKeyTable, ASideLessModifierStandsForBothOfItsKeys) {
    // The vectors are compared in order, so the left key comes first. A virtual key that names one
    // side gives that key alone, and an unknown one gives an empty list.
    const struct {
        uint32_t vk;
        std::vector<uint16_t> key_codes;
    } cases[] = {
        {0x10, {KEY_LEFTSHIFT, KEY_RIGHTSHIFT}},
        {0x11, {KEY_LEFTCTRL, KEY_RIGHTCTRL}},
        {0x12, {KEY_LEFTALT, KEY_RIGHTALT}},
        {0xA1, {KEY_RIGHTSHIFT}},
        {0x41, {KEY_A}},
        {0x5B, {KEY_LEFTMETA}},
        {0xFFFF, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vk);
        EXPECT_EQ(key_codes_held_for(c.vk), c.key_codes);
    }
}

// The steps share one ModifierKeys, so their order matters. Both Alt keys go down and the left one
// comes up, yet alt stays true because the right one is still held; a single flag cleared by any
// release would fail here.
TEST(LinuxKeyEvents, AltOrCtrlHeldOnAnyKeyboardCountsUntilItsLastKeyGoesUp) {
    ModifierKeys keys;
    const struct {
        uint16_t key_code;
        bool press;
        bool alt;
        bool ctrl;
    } script[] = {
        {KEY_LEFTALT, true, true, false},  {KEY_RIGHTALT, true, true, false},  {KEY_A, true, true, false},
        {KEY_LEFTALT, false, true, false}, {KEY_RIGHTALT, false, true, false}, // the key counts while it goes up
        {KEY_A, false, false, false},      {KEY_RIGHTCTRL, true, false, true}, {KEY_RIGHTCTRL, false, false, true},
    };
    for (const auto& step : script) {
        SCOPED_TRACE(step.key_code);
        const HeldModifiers held = keys.note(step.key_code, step.press);
        EXPECT_EQ(held.alt, step.alt);
        EXPECT_EQ(held.ctrl, step.ctrl);
    }
    // The last step's answer still had ctrl true, since a modifier counts during its own release.
    // Asked afterwards, held() no longer includes it.
    EXPECT_FALSE(keys.held().alt);
    EXPECT_FALSE(keys.held().ctrl);
}

// The braces give alt, then ctrl. Alt alone makes F a system key on press and release, Alt with
// Ctrl makes it an ordinary one, and F10 is a system key with no modifier at all.
TEST(LinuxKeyEvents, KeysWithAltAndWithoutCtrlAndF10AreSystemKeys) {
    EXPECT_EQ(key_event_of(KEY_F, true, {true, false}, 0).action, KeyAction::system_press);
    EXPECT_EQ(key_event_of(KEY_F, false, {true, false}, 0).action, KeyAction::system_release);
    EXPECT_EQ(key_event_of(KEY_F, true, {true, true}, 0).action, KeyAction::press);
    EXPECT_EQ(key_event_of(KEY_F10, false, {}, 0).action, KeyAction::system_release);
    const KeyEvent right = key_event_of(KEY_RIGHT, true, {}, 42);
    EXPECT_EQ(right.scan, 0x4Du);
    EXPECT_TRUE(right.extended);
    EXPECT_EQ(right.time, 42u);
    EXPECT_FALSE(right.injected);
}

// Lets everything pass. The handshake test uses it for its address, to see that the input thread
// is given the sink that was installed.
class NoSink : public InputSink {
    Verdict on_keyboard(const KeyEvent&) override { return Verdict::pass; }
    Verdict on_mouse(const MouseEvent&) override { return Verdict::pass; }
};

// The test's own thread asks for hooks and waits, while a second thread plays the input thread: it
// takes the wanted state with a ticket, then reports that ticket as applied.
TEST(LinuxHookHandshake, AWaitEndsWhenTheThreadHasAppliedItsTicketOrHasEnded) {
    HookHandshake handshake;
    NoSink sink;
    EXPECT_FALSE(handshake.due());
    handshake.install(HookKind::mouse, sink, HookScope::all_input);
    handshake.set_codes({0x201});
    const uint64_t first = handshake.request();
    const uint64_t second = handshake.request();
    EXPECT_EQ(handshake.last_request(), second);
    ASSERT_TRUE(handshake.due());
    // One take() answers both requests: the ticket it returns must cover the second, or the wait
    // below would not end with applied.
    std::thread input_thread([&] {
        const auto [wanted, ticket] = handshake.take();
        EXPECT_EQ(wanted.mouse, &sink);
        EXPECT_EQ(wanted.mouse_scope, HookScope::all_input);
        EXPECT_EQ(wanted.keyboard, nullptr);
        EXPECT_EQ(wanted.codes, std::vector<uint32_t>{0x201});
        handshake.applied(ticket);
    });
    EXPECT_EQ(handshake.wait_for(second), HookHandshake::Answer::applied);
    input_thread.join();
    // The input thread has already been joined, so this answer has to come from what the handshake
    // remembers, with nobody left to apply anything.
    EXPECT_EQ(handshake.wait_for(first), HookHandshake::Answer::applied) << "an older ticket is answered too";
    EXPECT_FALSE(handshake.due());

    EXPECT_TRUE(handshake.remove(HookKind::mouse));
    EXPECT_FALSE(handshake.remove(HookKind::mouse)) << "there was no sink of that kind any more";
    const uint64_t removal = handshake.request();
    // Nobody takes the removal request, so end() must release the waiter. Either thread may get
    // there first, and the answer is ended both ways.
    std::thread ending([&] { handshake.end(); });
    EXPECT_EQ(handshake.wait_for(removal), HookHandshake::Answer::ended);
    ending.join();
    EXPECT_TRUE(handshake.ended());
}

// Losses are told once a burst is over: summed while they keep coming, given out once after a quiet second, and
// nothing for a burst that lost nothing.
TEST(LinuxBurstLosses, AreToldOnceTheBurstIsOver) {
    // A wait of -1 means there is nothing to wait for. Noting zero losses leaves it so and starts
    // no burst.
    BurstLosses losses;
    EXPECT_EQ(losses.wait_ms(0), -1);
    losses.note(0, 100);
    EXPECT_FALSE(losses.pending());
    // The quiet second runs from the latest loss, not the first: 1900 + 1000 = 2900. At 2800 there
    // are 100 ms left, and at exactly 2900 the sum 3 + 2 = 5 is handed out and cleared.
    losses.note(3, 1000);
    losses.note(2, 1900);
    EXPECT_EQ(losses.take_when_over(2800), 0u) << "still in the burst";
    EXPECT_EQ(losses.wait_ms(2800), 100);
    EXPECT_EQ(losses.take_when_over(2900), 5u);
    EXPECT_EQ(losses.take_when_over(5000), 0u) << "told once";
    EXPECT_EQ(losses.wait_ms(5000), -1);
    losses.note(1, 6000);
    // This burst was over at 7000, so at 8000 the wait is 0 rather than a negative number, which
    // would be confused with -1. The loss stays pending until it is taken, however late.
    EXPECT_EQ(losses.wait_ms(8000), 0);
    EXPECT_EQ(losses.take_when_over(8000), 1u);
}

} // namespace
} // namespace quillet::platform::linux_desktop
