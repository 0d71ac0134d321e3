#pragma once
// A flag a waiting thread can be woken by: the engine's worker sleeps on one until a press, stop or the desktop's
// word that the foreground changed.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace quillet::platform {

// Told of every signal, by a waiter that sleeps on more than the signal's condition variable (a descriptor beside
// others).
class SignalListener {
public:
    virtual ~SignalListener() = default;
    // Called with the signal's lock held; must not block.
    virtual void signalled() = 0;
};

// Signalling never blocks for longer than a mutex hand-over.
class WakeSignal {
public:
    void signal() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            signalled_ = true;
            raised_.store(true, std::memory_order_release);
            if (listener_ != nullptr) {
                listener_->signalled();
            }
        }
        cv_.notify_all();
    }
    // The one waiter that sleeps otherwise than on the condition variable, from now on; null for none. Set under the
    // mutex, so that a waiter that finds the flag clear under it after setting itself misses no signal.
    void set_listener_locked(SignalListener* listener) { listener_ = listener; }
    // The flag as spinning reads it, without the lock.
    bool raised() const { return raised_.load(std::memory_order_acquire); }
    // Clears the flag and tells whether it was set.
    bool consume() {
        std::lock_guard<std::mutex> lock(mutex_);
        const bool was = signalled_;
        signalled_ = false;
        raised_.store(false, std::memory_order_relaxed);
        return was;
    }
    // Waits awake until the flag is set or `limit` has passed, and tells whether it was set; clears nothing. A
    // signal that comes meanwhile is seen at once instead of through a wake-up by the scheduler, for the processor
    // time spun; any other thread that wants the processor gets it in between.
    bool spin_until_signalled(std::chrono::microseconds limit) const {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!raised_.load(std::memory_order_acquire)) {
            if (std::chrono::steady_clock::now() >= until) {
                return false;
            }
            std::this_thread::yield();
        }
        return true;
    }
    std::mutex& mutex() { return mutex_; }
    std::condition_variable& cv() { return cv_; }
    bool signalled_locked() const { return signalled_; }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool signalled_ = false;
    // The flag as a spinning waiter reads it, without the lock.
    std::atomic<bool> raised_{false};
    SignalListener* listener_ = nullptr;
};

} // namespace quillet::platform
