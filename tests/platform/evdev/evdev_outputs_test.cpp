// The devices of ours that input goes out through, checked without a device: what a grabbed device's twin copies
// of it, which devices are left alone, and how a key held on one of ours is let go of before another presses it.

#include "platform/evdev/device_capabilities.h"
#include "platform/evdev/output_rules.h"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <string>
#include <vector>

namespace quillet::platform::evdev {
namespace {

// Closes a frame. Readers of an input device take everything up to SYN_REPORT as one update, so
// each frame in the tables below ends with it.
constexpr InputEvent kSyn{EV_SYN, SYN_REPORT, 0};

// A gaming mouse whose extra keys come as a keyboard with a volume knob, as many do, in one device.
DeviceCapabilities gaming_mouse() {
    DeviceCapabilities mouse;
    mouse.name = "Velkor Talon Pro Gaming Mouse";
    mouse.id = {BUS_USB, 0x046d, 0xc08b, 0x0111};
    mouse.phys = "usb-0000:00:14.0-2/input1";
    // EV_FF and EV_SND are set so that the twin test has something to see dropped; the other six
    // kinds have to come through.
    for (const uint16_t type : {EV_KEY, EV_REL, EV_ABS, EV_MSC, EV_LED, EV_REP, EV_FF, EV_SND}) {
        mouse.types[type] = true;
    }
    for (const uint16_t key : {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE, BTN_SIDE, BTN_EXTRA, KEY_A, KEY_LEFTCTRL}) {
        mouse.keys[key] = true;
    }
    for (const uint16_t axis : {REL_X, REL_Y, REL_WHEEL, REL_WHEEL_HI_RES}) {
        mouse.relative_axes[axis] = true;
    }
    mouse.absolute_axes[ABS_VOLUME] = true;
    // The first number is the current value and the third the maximum, which the twin test reads
    // back as 100 and 572.
    mouse.axis_ranges[ABS_VOLUME] = {100, 0, 572, 0, 0, 0};
    mouse.misc[MSC_SCAN] = true;
    mouse.leds[LED_CAPSL] = mouse.leds[LED_NUML] = true;
    mouse.properties[INPUT_PROP_POINTER] = true;
    mouse.repeat_delay_ms = 400;
    mouse.repeat_period_ms = 40;
    return mouse;
}

TEST(EvdevTwins, ATwinIsItsSourceButForItsPathAndWhatCannotBeCarriedBack) {
    const DeviceCapabilities source = gaming_mouse();
    const DeviceCapabilities twin = twin_capabilities(source, "event7");
    EXPECT_EQ(twin.name, source.name) << "the desktop's settings and the hardware database match the name";
    EXPECT_EQ(twin.id.bustype, BUS_USB);
    EXPECT_EQ(twin.id.vendor, 0x046d);
    EXPECT_EQ(twin.id.product, 0xc08b);
    EXPECT_EQ(twin.id.version, 0x0111);
    // The source's USB path is not carried over: the prefix and the node's name take its place,
    // here ending in "event7". This is the mark by which left_alone() knows a twin in the next
    // test.
    EXPECT_EQ(twin.phys, std::string(kTwinPhysPrefix) + "event7");
    // The expected kinds are derived from the source's, so exactly two bits may differ. A twin
    // that lost EV_REP or EV_LED as well would fail here.
    std::bitset<EV_CNT> types = source.types;
    types[EV_FF] = types[EV_SND] = false;
    EXPECT_EQ(twin.types, types) << "force feedback and sounds would reach no one";
    EXPECT_EQ(twin.keys, source.keys);
    EXPECT_EQ(twin.relative_axes, source.relative_axes);
    EXPECT_EQ(twin.absolute_axes, source.absolute_axes);
    EXPECT_EQ(twin.axis_ranges[ABS_VOLUME].maximum, 572);
    EXPECT_EQ(twin.axis_ranges[ABS_VOLUME].value, 100);
    EXPECT_EQ(twin.misc, source.misc);
    EXPECT_EQ(twin.leds, source.leds);
    EXPECT_EQ(twin.properties, source.properties);
    EXPECT_EQ(twin.repeat_delay_ms, 400);
    EXPECT_EQ(twin.repeat_period_ms, 40);
}

// Each variant starts from the mouse, which is not left alone, or from its twin, so the one change
// made to it decides the answer. The shared device is the exception, being built on its own.
TEST(EvdevTwins, WhatIsLeftAloneIsWhatTheTwinsCannotStandInForAndOurOwn) {
    const DeviceCapabilities mouse = gaming_mouse();
    DeviceCapabilities touchpad = mouse;
    // The volume axis stays set beside the position axes, so a harmless axis must not excuse the
    // others.
    touchpad.absolute_axes[ABS_X] = touchpad.absolute_axes[ABS_Y] = true;
    DeviceCapabilities touch_screen = mouse;
    // With the volume axis cleared, the multitouch position has to be enough by itself, without
    // ABS_X or ABS_Y.
    touch_screen.absolute_axes.reset();
    touch_screen.absolute_axes[ABS_MT_POSITION_X] = true;
    DeviceCapabilities stick = mouse;
    stick.absolute_axes[ABS_HAT0X] = true;
    DeviceCapabilities unlisted = mouse;
    // EV_ABS stays among the kinds although no axis is listed, and such a device is left alone. In
    // no_absolute below the kind is cleared too, and that one is not.
    unlisted.absolute_axes.reset();
    DeviceCapabilities knobs = mouse;
    knobs.absolute_axes[ABS_PROFILE] = knobs.absolute_axes[ABS_MISC] = true;
    DeviceCapabilities no_absolute = mouse;
    no_absolute.types[EV_ABS] = false;
    no_absolute.absolute_axes.reset();
    const DeviceCapabilities twin = twin_capabilities(mouse, "event3");
    DeviceCapabilities twin_of_another_process = mouse;
    // Only phys differs from the plain mouse, so the prefix alone must give a twin away, whichever
    // process made it.
    twin_of_another_process.phys = std::string(kTwinPhysPrefix) + "event12";
    const DeviceCapabilities shared = shared_device_capabilities();

    const struct {
        const char* name;
        const DeviceCapabilities& device;
        bool left_alone;
    } cases[] = {
        {"a mouse with a volume knob", mouse, false},
        {"knobs and a miscellaneous axis", knobs, false},
        {"no absolute axis", no_absolute, false},
        {"a touchpad", touchpad, true},
        {"a touch screen", touch_screen, true},
        {"a joystick's hat", stick, true},
        {"absolute axes said but none listed", unlisted, true},
        {"a twin", twin, true},
        {"another process's twin", twin_of_another_process, true},
        {"the shared device", shared, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.device.left_alone(), c.left_alone);
    }
}

TEST(EvdevOutputs, AKeyHeldOnAnotherDeviceOfOursIsLetGoOfThereFirst) {
    KeySet held;
    // A is left out on purpose: the rows that press it expect no release for it.
    held[KEY_LEFTSHIFT] = held[BTN_LEFT] = held[KEY_B] = true;
    const struct {
        const char* name;
        std::vector<InputEvent> frames;
        std::vector<InputEvent> releases;
    } cases[] = {
        {"a press of a held key", {{EV_KEY, KEY_LEFTSHIFT, 1}, kSyn}, {{EV_KEY, KEY_LEFTSHIFT, 0}, kSyn}},
        {"presses of two held keys in two frames, one release frame for both",
         {{EV_KEY, BTN_LEFT, 1}, kSyn, {EV_KEY, KEY_A, 1}, kSyn, {EV_KEY, KEY_B, 1}, kSyn},
         {{EV_KEY, BTN_LEFT, 0}, {EV_KEY, KEY_B, 0}, kSyn}},
        {"the same key pressed twice is let go of once",
         {{EV_KEY, KEY_B, 1}, kSyn, {EV_KEY, KEY_B, 0}, kSyn, {EV_KEY, KEY_B, 1}, kSyn},
         {{EV_KEY, KEY_B, 0}, kSyn}},
        {"keys not held there", {{EV_KEY, KEY_A, 1}, kSyn, {EV_KEY, KEY_A, 0}, kSyn}, {}},
        {"a release or a repeat of a held key is no press",
         {{EV_KEY, KEY_LEFTSHIFT, 0}, kSyn, {EV_KEY, KEY_B, 2}, kSyn},
         {}},
        {"movement and scan codes", {{EV_MSC, MSC_SCAN, KEY_B}, {EV_REL, REL_X, 3}, kSyn}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In the second row the button and B are pressed and held, so both are released in the
        // order of their presses; A is passed over, and a single SYN_REPORT ends the result
        // although the presses came in separate frames. Where nothing needs releasing the result
        // is empty, without even a SYN_REPORT.
        EXPECT_EQ(releases_before(c.frames, held), c.releases);
    }
    // B is pressed again, as in the rows where it was released, so only the empty set can account
    // for the empty result.
    EXPECT_TRUE(releases_before({{EV_KEY, KEY_B, 1}, kSyn}, KeySet{}).empty()) << "nothing held there";
}

// A key event's value is 1 for a press, 0 for a release and 2 for a repeat; only the last is
// filtered out.
TEST(EvdevOutputs, ATwinThatRepeatsByItselfIsGivenNoRepeats) {
    const struct {
        const char* name;
        std::vector<InputEvent> frames;
        std::vector<InputEvent> kept;
    } cases[] = {
        {"a repeat alone leaves no frame", {{EV_KEY, KEY_A, 2}, kSyn}, {}},
        {"a repeat's scan code goes with it", {{EV_MSC, MSC_SCAN, 0x70004}, {EV_KEY, KEY_A, 2}, kSyn}, {}},
        {"the rest of the frame stays",
         {{EV_MSC, MSC_SCAN, 0x70005}, {EV_KEY, KEY_B, 1}, {EV_MSC, MSC_SCAN, 0x70004}, {EV_KEY, KEY_A, 2}, kSyn},
         {{EV_MSC, MSC_SCAN, 0x70005}, {EV_KEY, KEY_B, 1}, kSyn}},
        {"frames around a repeat keep their order",
         {{EV_KEY, KEY_A, 1}, kSyn, {EV_KEY, KEY_A, 2}, kSyn, {EV_REL, REL_X, 1}, kSyn, {EV_KEY, KEY_A, 0}, kSyn},
         {{EV_KEY, KEY_A, 1}, kSyn, {EV_REL, REL_X, 1}, kSyn, {EV_KEY, KEY_A, 0}, kSyn}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In the third row scan code 0x70004 goes with the repeat of A that follows it, while
        // 0x70005 stays with the press of B. A scan code therefore belongs to the next key event,
        // and the filter cannot drop or keep the whole frame by its kind alone.
        EXPECT_EQ(without_repeats(c.frames), c.kept);
    }
}

} // namespace
} // namespace quillet::platform::evdev
