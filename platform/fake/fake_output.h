#pragma once
// Output that goes nowhere: every injected input is recorded with the moment it came and the hand-over it came in.

#include "platform/fake/fake_changes.h"
#include "platform/output.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace quillet::platform {

class FakeOutput final : public Output {
public:
    struct Injected {
        InjectedInput input;
        std::chrono::steady_clock::time_point at;
        // Which send it came in, counted from 0 since the records were last cleared.
        std::size_t burst = 0;
    };

    explicit FakeOutput(FakeChanges& changes) : changes_(changes) {}

    // Keeps the inputs as they are; a send records each, stamped.
    std::unique_ptr<PreparedInput> prepare(const std::vector<InjectedInput>& inputs) override;
    void send(const PreparedInput& prepared, uint32_t time) override;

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
    std::size_t sends_ = 0;
};

} // namespace quillet::platform
