#pragma once
// What the fakes of one desktop share: a count of the calls they recorded, so a test can wait until what it waits
// for has been recorded, by whichever fake.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace quillet::platform {

class FakeChanges {
public:
    // Called by a fake after it recorded something, outside its own lock.
    void note();
    // Blocks until `done` holds (checked after each note) or the timeout passes; tells which. `done` reads the
    // fakes through their own locking accessors.
    bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds timeout);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    uint64_t changes_ = 0;
};

} // namespace quillet::platform
