// The worker's wait beside the grabbed devices, over a pipe in place of a device: input wakes the waiter but the
// wait ends only through its signal or at its deadline, whether or not the input thread answers.

#include "platform/evdev/input_watch.h"
#include "platform/steady_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace quillet::test {
namespace {

using platform::kNoDeadline;
using platform::WakeSignal;
using platform::evdev::InputWatch;

// The pipe's read end plays the device: it is readable from input() until read_input() takes the
// byte out.
class InputWatchOverAPipe : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pipe2(fds_, O_CLOEXEC | O_NONBLOCK), 0);
        watch_.watch(fds_[0], true);
    }
    void TearDown() override {
        close(fds_[0]);
        close(fds_[1]);
    }
    void input() { ASSERT_EQ(write(fds_[1], "x", 1), 1); }
    void read_input() {
        char byte = 0;
        ASSERT_EQ(read(fds_[0], &byte, 1), 1);
    }

    int fds_[2] = {-1, -1};
    InputWatch watch_;
    WakeSignal wake_;
};

// The byte is never read, so the pipe stays readable for all 40 ms; a wait that took readiness for
// its end would return early.
TEST_F(InputWatchOverAPipe, InputThatIsNeverAnsweredEndsTheWaitOnlyAtItsDeadline) {
    input();
    const uint64_t deadline = platform::steady_now_ms() + 40;
    EXPECT_FALSE(watch_.wait_until(deadline, wake_));
    EXPECT_GE(platform::steady_now_ms(), deadline);
}

TEST_F(InputWatchOverAPipe, TheSignalEndsTheWaitAsleepAwaitingAnAnswerOrAfterOne) {
    struct Case {
        const char* what;
        bool input;
        bool answered;
    };
    const Case cases[] = {
        {"asleep, no input", false, false},
        {"awake for input not yet answered", true, false},
        {"asleep again after the answer", true, true},
    };
    for (const Case& c : cases) {
        // Made anew for each row, so that the signal of the row before cannot end this wait.
        WakeSignal wake;
        std::thread input_thread([&] {
            if (c.input) {
                input();
                // The pauses give the waiter time to wake for the input, and then to fall asleep
                // again, before the signal comes.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (c.answered) {
                    // Read before answering, so that the pipe is already empty when the watch is
                    // told.
                    read_input();
                    watch_.answered();
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            wake.signal();
        });
        EXPECT_TRUE(watch_.wait_until(kNoDeadline, wake)) << c.what;
        // The thread uses this row's signal by reference and must end before it does.
        input_thread.join();
        if (c.input && !c.answered) {
            // Takes out the unanswered byte, or the next row would start with input waiting.
            read_input();
        }
    }
}

TEST_F(InputWatchOverAPipe, ASignalBeforeTheWaitIsNotLostAndOneConsumedDoesNotEndTheNext) {
    wake_.signal();
    EXPECT_TRUE(watch_.wait_until(kNoDeadline, wake_));
    wake_.consume();
    // The signal was consumed, so this wait can only run to its 10 ms deadline and return false.
    EXPECT_FALSE(watch_.wait_until(platform::steady_now_ms() + 10, wake_));
}

} // namespace
} // namespace quillet::test
