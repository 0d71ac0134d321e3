/*
 * Checks the pure rule that judges from three 32-bit tick readings whether a hook has stopped
 * seeing input; no hook or clock takes part. A table runs it with its default grace period,
 * including readings on both sides of the counter's wrap, and a second test passes the grace
 * period explicitly.
 */
#include "platform/win32/hook_watchdog_rule.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using quillet::platform::win32::hook_looks_dropped;
using quillet::platform::win32::kHookGraceMs;

struct Case {
    const char* name;
    uint32_t last_input;
    uint32_t last_seen;
    uint32_t now;
    bool dropped;
};

TEST(HookWatchdogRule, TellsADroppedHookFromALiveOne) {
    // The wrapped rows hold only with differences taken modulo 2^32: 0x00000100 - 0xFFFFFF00 is
    // 0x200, so the last input is 512 ms old.
    const Case cases[] = {
        {"no input since the hooks saw the last event", 1000, 1000, 5000, false},
        {"the hooks saw input after the desktop's last input", 1000, 1016, 5000, false},
        {"input older than the install is not missed input", 900, 1000, 5000, false},
        {"unseen input, but too fresh to judge", 5000, 1000, 5000 + kHookGraceMs - 1, false},
        {"unseen input for the whole grace period", 5000, 1000, 5000 + kHookGraceMs, true},
        {"unseen input long ago", 5000, 1000, 90000, true},
        {"counter wrapped between the last event and the input", 0x00000010u, 0xFFFFFF00u, 0x00001000u, true},
        {"counter wrapped, hooks saw the input", 0xFFFFFFF0u, 0x00000008u, 0x00001000u, false},
        {"counter wrapped between the input and now", 0xFFFFFF00u, 0xFFFFF000u, 0x00000100u, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hook_looks_dropped(c.last_input, c.last_seen, c.now), c.dropped) << c.name;
    }
}

TEST(HookWatchdogRule, GraceIsAParameter) {
    // The bound is inclusive: 2999 - 2000 is 999, still too fresh, while 3000 - 2000 reaches 1000.
    EXPECT_FALSE(hook_looks_dropped(2000, 1000, 2999, 1000));
    EXPECT_TRUE(hook_looks_dropped(2000, 1000, 3000, 1000));
}

} // namespace
