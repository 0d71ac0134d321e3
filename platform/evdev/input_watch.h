#pragma once
// The kernel-device desktop's clock, whose waits the kernel ends as soon as a grabbed device (one that can send a
// bound press) has input, together with the input thread that reads it; the waiter then stays awake until the input
// thread has answered that input. A press the input thread hands to the engine's worker thus finds the worker
// awake, instead of costing a wake-up through the scheduler after the input thread's own; a wait still ends only at
// its deadline or its signal. It costs the waiter a wake-up for each read of a grabbed device, movement among them,
// and nothing while no input comes.

#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace quillet::platform::evdev {

class InputWatch {
public:
    // How long a waiter stays awake for the input thread's answer at most: it answers in microseconds, and a
    // waiter whose input thread is stuck must not spin for longer.
    static constexpr std::chrono::microseconds kAnswerLimit{2000};
    // How often a waiter that gave up on a slow input thread looks whether it has gone on, in milliseconds.
    static constexpr int kRecheckMs = 10;

    InputWatch();
    ~InputWatch();
    InputWatch(const InputWatch&) = delete;
    InputWatch& operator=(const InputWatch&) = delete;

    // The input thread's: a grabbed device's descriptor is watched, one that is let go of or gone is not.
    void watch(int fd, bool watched);
    // The input thread's: everything it read so far is answered (each press handed over).
    void answered() { passes_.fetch_add(1, std::memory_order_release); }

    // Waits until `deadline_ms` of the steady clock (kNoDeadline: until woken); true when `wake` ended it.
    bool wait_until(uint64_t deadline_ms, WakeSignal& wake);

private:
    int epoll_ = -1;
    std::atomic<uint64_t> passes_{0};
};

class InputWatchClock final : public Clock {
public:
    explicit InputWatchClock(InputWatch& watch) : watch_(watch) {}
    uint64_t now_ms() override;
    bool wait_until(uint64_t deadline_ms, WakeSignal& wake) override { return watch_.wait_until(deadline_ms, wake); }

private:
    InputWatch& watch_;
};

} // namespace quillet::platform::evdev
