// The kernel-device backend linked in, over devices the test makes with uinput, in the virtual machine: what the
// shipped libraries' exports cannot show, such as a caller of the seam meeting a busy input thread. And the test
// devices' reader itself, which the soaks keep for a whole run.

#include "common/macro_codes.h"
#include "platform/evdev/evdev_backend.h"
#include "tests/platform/evdev/uinput_devices.h"
#include "tests/platform/stalling_sink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace quillet::test {
namespace {

using platform::HookScope;
using platform::evdev::EvdevHooks;
using platform::evdev::EvdevKeyboard;

constexpr uint32_t kKeyF5 = 0x3F;

TEST(EvdevBackend, NewBoundCodesAreHandedOverWithoutWaitingForABusyInputThread) {
    TestDevice mouse = TestDevice::mouse("test mouse busy thread");
    TestDevice keyboard = TestDevice::keyboard("test keyboard busy thread");
    // Outlives the backend, whose thread may still be in it when a check fails.
    StallingSink sink;
    EvdevHooks hooks;
    hooks.set_bound_codes({kMiddleButton});
    ASSERT_NE(hooks.install_mouse_hook(sink, HookScope::bound_codes), 0);
    ASSERT_NE(hooks.install_keyboard_hook(sink, HookScope::bound_codes), 0);
    ASSERT_TRUE(mouse.wait_until_grabbed(true));
    EXPECT_FALSE(keyboard.grabbed()) << "no key is bound yet";

    mouse.press(BTN_MIDDLE);
    ASSERT_TRUE(sink.wait_until_stalled());
    const auto before = std::chrono::steady_clock::now();
    hooks.set_bound_codes({kMiddleButton, kKeyF5});
    const auto took = std::chrono::steady_clock::now() - before;
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 1000)
        << "waited for the input thread";
    EXPECT_FALSE(keyboard.grabbed()) << "the thread is still in the sink";

    sink.let_go();
    mouse.release(BTN_MIDDLE);
    ASSERT_TRUE(hooks.settle());
    EXPECT_TRUE(keyboard.wait_until_grabbed(true)) << "the thread grabs what it was handed once it goes on";

    // Handed one after the other, the last codes are the ones in force.
    hooks.set_bound_codes({kMiddleButton});
    hooks.set_bound_codes({kKeyF5});
    ASSERT_TRUE(hooks.settle());
    EXPECT_TRUE(mouse.wait_until_grabbed(false));
    EXPECT_TRUE(keyboard.grabbed());

    EXPECT_TRUE(hooks.remove_mouse_hook());
    EXPECT_TRUE(hooks.remove_keyboard_hook());
    EXPECT_TRUE(keyboard.wait_until_grabbed(false));
}

TEST(EvdevBackend, TheKeysHeldOnAnyDeviceAreAnsweredInTheOrderAsked) {
    TestDevice keyboard = TestDevice::keyboard("test keyboard held keys");
    TestDevice other = TestDevice::keyboard("test keyboard held keys 2");
    EvdevKeyboard keys;
    keyboard.press(KEY_LEFTSHIFT);
    other.press(KEY_RIGHTALT);
    const std::vector<bool> held = keys.keys_held({0xA0, 0xA1, 0x12, 0xA5, 0xA4, 0x41, 0xFFFF});
    EXPECT_EQ(held, (std::vector<bool>{true, false, true, true, false, false, false}))
        << "left Shift, not right Shift, either Alt, right Alt, not left Alt, not A, no such key";
    EXPECT_TRUE(keys.key_held(0x10));
    keyboard.release(KEY_LEFTSHIFT);
    other.release(KEY_RIGHTALT);
    EXPECT_EQ(keys.keys_held({0x10, 0x12}), (std::vector<bool>{false, false}));
}

TEST(EvdevBackend, ARemovalTheInputThreadCannotTakeInTimeIsReportedAndStillCertain) {
    TestDevice mouse = TestDevice::mouse("test mouse stuck removal");
    StallingSink sink;
    EvdevHooks hooks;
    hooks.set_bound_codes({kMiddleButton, kXButton1});
    ASSERT_NE(hooks.install_mouse_hook(sink, HookScope::bound_codes), 0);
    ASSERT_TRUE(mouse.wait_until_grabbed(true));
    // Two bound presses in one frame: the thread is stuck in the sink with the first while the second waits.
    mouse.send({{EV_KEY, BTN_MIDDLE, 1}, {EV_KEY, BTN_SIDE, 1}});
    ASSERT_TRUE(sink.wait_until_stalled());
    // Let go only after the removal has waited its full time for the input thread.
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        sink.let_go();
    });
    const bool removed = hooks.remove_mouse_hook();
    sink.removed();
    later.join();
    mouse.send({{EV_KEY, BTN_MIDDLE, 0}, {EV_KEY, BTN_SIDE, 0}});
    EXPECT_TRUE(hooks.settle());
    EXPECT_FALSE(removed) << "the input thread had not taken the removal";
    EXPECT_EQ(sink.calls_after_removal(), 0) << "the press behind the stuck one reached the removed sink";
    EXPECT_TRUE(mouse.wait_until_grabbed(false));
}

TEST(EvdevBackend, AHookTheInputThreadCannotTakeInTimeIsUndoneAndReportedAsFailed) {
    TestDevice mouse = TestDevice::mouse("test mouse stuck install");
    TestDevice keyboard = TestDevice::keyboard("test keyboard stuck install");
    StallingSink sink;
    StallingSink late;
    EvdevHooks hooks;
    hooks.set_bound_codes({kMiddleButton, kKeyF5});
    ASSERT_NE(hooks.install_mouse_hook(sink, HookScope::bound_codes), 0);
    ASSERT_TRUE(mouse.wait_until_grabbed(true));
    mouse.press(BTN_MIDDLE);
    ASSERT_TRUE(sink.wait_until_stalled());
    // Let go once the install has waited its full time, while its undoing waits.
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        sink.let_go();
    });
    const std::intptr_t installed = hooks.install_keyboard_hook(late, HookScope::bound_codes);
    later.join();
    mouse.release(BTN_MIDDLE);
    EXPECT_EQ(installed, 0) << "reported as installed though the input thread never took it";
    ASSERT_TRUE(hooks.settle());
    EXPECT_FALSE(keyboard.grabbed()) << "a hook reported as failed still took the keyboard's bound key";
    EXPECT_TRUE(hooks.remove_mouse_hook());
    EXPECT_FALSE(hooks.remove_keyboard_hook()) << "the failed hook was never left in";
}

// A soak takes what its readers got all along, for half an hour: each take leaves nothing behind, time stamps
// included, so the reader holds only what came since and each event read after keeps its own stamp.
TEST(TestDeviceReader, WhatIsTakenIsForgottenWithItsTimeStamps) {
    TestDevice keyboard("test keyboard taken", {KEY_A}, {});
    DeviceReader reader(keyboard.node());
    for (int round = 0; round < 50; ++round) {
        keyboard.press(KEY_A);
        keyboard.release(KEY_A);
        ASSERT_TRUE(reader.read_until_has({EV_KEY, KEY_A, 0}));
        EXPECT_FALSE(reader.take().empty());
    }
    EXPECT_TRUE(reader.events().empty());
    EXPECT_TRUE(reader.times().empty()) << reader.times().size() << " time stamps kept of events taken";
    keyboard.press(KEY_A);
    ASSERT_TRUE(reader.read_until_has({EV_KEY, KEY_A, 1}));
    EXPECT_EQ(reader.times().size(), reader.events().size());
    keyboard.release(KEY_A);
}

} // namespace
} // namespace quillet::test
