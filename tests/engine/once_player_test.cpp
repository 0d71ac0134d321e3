// A macro played once from the window: its inputs as a bound button sends them, stamped by the desktop, its word
// when it ends, and stop, which cuts it short with nothing left held down.

#include "engine/core/once_player.h"
#include "platform/fake/fake_desktop.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace quillet::engine {
namespace {

using platform::FakeClock;
using platform::FakeDesktop;
using platform::InjectedInput;
using namespace std::chrono_literals;

// Receives the player's word about a finished play. The test reads it while the callback may be
// running on another thread, hence the atomics. The count is raised last, so a test that has seen
// it change also reads the notice and value that belong to that call.
struct Told {
    std::atomic<int> count{0};
    std::atomic<int> notice{0};
    std::atomic<int> value{-1};
    static void note(void* context, int32_t notice, int32_t value) {
        auto* self = static_cast<Told*>(context);
        self->notice = notice;
        self->value = value;
        ++self->count;
    }
};

// Polls every millisecond and returns as soon as the condition holds. The ten-second limit turns a
// callback that fails to come into a failed assertion instead of a test that hangs.
bool eventually(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(OncePlayer, PlaysTheStepsOnceStampedByTheDesktopAndSaysWhenItEnded) {
    FakeDesktop fake{FakeClock::Kind::real_time};
    OncePlayer player(fake.desktop());
    test::BlockBuilder b;
    // Left Shift with A, a pause, A up.
    macro_step* steps = b.steps({test::key(0x4001E), test::pause(30), test::key(0x104001E)});
    Told told;
    ASSERT_TRUE(player.play(steps, &Told::note, &told));
    ASSERT_TRUE(eventually([&] { return told.count.load() == 1; }));
    EXPECT_EQ(told.notice.load(), QUILLET_NOTICE_PLAYED);
    EXPECT_EQ(told.value.load(), 1);
    // Checked straight after the callback has been seen, so the player must no longer count as
    // playing by the time it tells.
    EXPECT_FALSE(player.playing());
    const std::vector<InjectedInput> sent = fake.output.injected();
    ASSERT_EQ(sent.size(), 4u) << "shift down, A down, A up, shift up";
    // Shift goes out by virtual key, unlike the key of the step, which is sent by scan code.
    EXPECT_FALSE(sent[0].by_scan_code);
    EXPECT_EQ(sent[1].scan, 0x1Eu);
    EXPECT_FALSE(sent[1].release);
    EXPECT_TRUE(sent[2].release);
    EXPECT_TRUE(sent[3].release);
    for (const InjectedInput& in : sent) {
        EXPECT_EQ(in.time, 0u) << "no press to stamp it from: the desktop stamps it";
    }
    // Done: the next one plays.
    EXPECT_TRUE(player.play(steps, nullptr, nullptr));
    // The second play may still be in its 30 ms pause, so it is stopped before the steps and the
    // desktop it uses go out of scope.
    player.stop();
}

TEST(OncePlayer, OneAtATimeAndStopLeavesNothingHeldDown) {
    FakeDesktop fake{FakeClock::Kind::real_time};
    OncePlayer player(fake.desktop());
    test::BlockBuilder b;
    macro_step* steps = b.steps({test::key(0x201), test::key(0x1E), test::pause(60000), test::key(0x100001E)});
    Told told;
    ASSERT_TRUE(player.play(steps, &Told::note, &told));
    // Once the button and the key are out, the minute's pause is all that lies ahead. The player
    // is then sure to be busy for the checks that follow, without a race against its thread.
    ASSERT_TRUE(fake.wait_for_injected(2, 10s));
    EXPECT_TRUE(player.playing());
    EXPECT_FALSE(player.play(steps, nullptr, nullptr)) << "a second play while one plays";
    const auto before = std::chrono::steady_clock::now();
    player.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s) << "the minute's pause is cut short";
    EXPECT_FALSE(player.playing());
    EXPECT_EQ(told.count.load(), 0) << "a stopped play is not told: the caller stopped it";
    const std::vector<InjectedInput> sent = fake.output.injected();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_TRUE(sent[2].release && sent[3].release) << "the key and the button pressed go up again";
    // Stopping a player that is already stopped must be allowed.
    player.stop();
}

// A null step list counts as an empty macro, not as an error: play accepts it and the notice comes
// with value 1, the same as after a full play, so a caller can wait for it in the same way.
TEST(OncePlayer, NoStepsPlayNothingAndStillSaySo) {
    FakeDesktop fake{FakeClock::Kind::real_time};
    OncePlayer player(fake.desktop());
    Told told;
    ASSERT_TRUE(player.play(nullptr, &Told::note, &told));
    ASSERT_TRUE(eventually([&] { return told.count.load() == 1; }));
    EXPECT_EQ(told.value.load(), 1);
    EXPECT_TRUE(fake.output.injected().empty());
}

} // namespace
} // namespace quillet::engine
