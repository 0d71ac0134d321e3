#pragma once
// Output that goes nowhere: every injected input is recorded with the moment it came.

#include "platform/fake/fake_changes.h"
#include "platform/output.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

namespace quillet::platform {

class FakeOutput final : public Output {
public:
    struct Injected {
        InjectedInput input;
        std::chrono::steady_clock::time_point at;
    };

    explicit FakeOutput(FakeChanges& changes) : changes_(changes) {}

    void inject(const InjectedInput& input) override;

    // Called (outside the fake's lock) for every injected input, on the injecting thread.
    void set_observer(std::function<void(const InjectedInput&)> observer);
    std::vector<Injected> injected_records() const;
    std::vector<InjectedInput> injected() const;
    void clear_records();

private:
    FakeChanges& changes_;
    mutable std::mutex mutex_;
    std::function<void(const InjectedInput&)> observer_;
    std::vector<Injected> injected_;
};

} // namespace quillet::platform
