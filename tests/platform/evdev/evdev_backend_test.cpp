// The kernel-device backend linked in, over devices the test makes with uinput, in the virtual machine: what the
// shipped libraries' exports cannot show, such as a caller of the seam meeting a busy input thread.

#include "platform/evdev/evdev_platform.h"
#include "shared/macro_codes.h"
#include "tests/platform/evdev/test_devices.h"
#include "tests/platform/stalling_sink.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quillet::test {
namespace {

using platform::HookScope;
using platform::evdev::EvdevPlatform;

constexpr uint32_t kKeyF5 = 0x3F;

TEST(EvdevBackend, NewBoundCodesAreHandedOverWithoutWaitingForABusyInputThread) {
    TestDevice mouse = TestDevice::mouse("test mouse busy thread");
    TestDevice keyboard = TestDevice::keyboard("test keyboard busy thread");
    // Outlives the backend, whose thread may still be in it when a check fails.
    StallingSink sink;
    EvdevPlatform platform(nullptr, false);
    platform.set_bound_codes({kMiddleButton});
    ASSERT_NE(platform.install_mouse_hook(sink, HookScope::bound_codes), 0);
    ASSERT_NE(platform.install_keyboard_hook(sink, HookScope::bound_codes), 0);
    ASSERT_TRUE(mouse.wait_until_grabbed(true));
    EXPECT_FALSE(keyboard.grabbed()) << "no key is bound yet";

    mouse.press(BTN_MIDDLE);
    ASSERT_TRUE(sink.wait_until_stalled());
    const auto before = std::chrono::steady_clock::now();
    platform.set_bound_codes({kMiddleButton, kKeyF5});
    const auto took = std::chrono::steady_clock::now() - before;
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 1000)
        << "waited for the input thread";
    EXPECT_FALSE(keyboard.grabbed()) << "the thread is still in the sink";

    sink.let_go();
    mouse.release(BTN_MIDDLE);
    ASSERT_TRUE(platform.settle_hooks());
    EXPECT_TRUE(keyboard.wait_until_grabbed(true)) << "the thread grabs what it was handed once it goes on";

    // Handed one after the other, the last codes are the ones in force.
    platform.set_bound_codes({kMiddleButton});
    platform.set_bound_codes({kKeyF5});
    ASSERT_TRUE(platform.settle_hooks());
    EXPECT_TRUE(mouse.wait_until_grabbed(false));
    EXPECT_TRUE(keyboard.grabbed());

    EXPECT_TRUE(platform.remove_mouse_hook());
    EXPECT_TRUE(platform.remove_keyboard_hook());
    EXPECT_TRUE(keyboard.wait_until_grabbed(false));
}

} // namespace
} // namespace quillet::test
