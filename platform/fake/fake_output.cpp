#include "platform/fake/fake_output.h"

namespace quillet::platform {

namespace {

struct FakePrepared final : PreparedInput {
    std::vector<InjectedInput> inputs;
};

} // namespace

std::unique_ptr<PreparedInput> FakeOutput::prepare(const std::vector<InjectedInput>& inputs) {
    auto prepared = std::make_unique<FakePrepared>();
    prepared->inputs = inputs;
    return prepared;
}

void FakeOutput::send(const PreparedInput& prepared, uint32_t time) {
    std::vector<InjectedInput> inputs = static_cast<const FakePrepared&>(prepared).inputs;
    for (InjectedInput& input : inputs) {
        input.time += time;
    }
    std::function<void(const InjectedInput&)> observer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto now = std::chrono::steady_clock::now();
        for (const InjectedInput& input : inputs) {
            injected_.push_back({input, now, sends_});
        }
        ++sends_;
        observer = observer_;
    }
    for (const InjectedInput& input : inputs) {
        changes_.note();
        if (observer) {
            observer(input);
        }
    }
}

void FakeOutput::set_observer(std::function<void(const InjectedInput&)> observer) {
    std::lock_guard<std::mutex> lock(mutex_);
    observer_ = std::move(observer);
}

std::vector<FakeOutput::Injected> FakeOutput::injected_records() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return injected_;
}

std::vector<InjectedInput> FakeOutput::injected() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<InjectedInput> inputs;
    inputs.reserve(injected_.size());
    for (const Injected& r : injected_) {
        inputs.push_back(r.input);
    }
    return inputs;
}

void FakeOutput::clear_records() {
    std::lock_guard<std::mutex> lock(mutex_);
    injected_.clear();
    sends_ = 0;
}

} // namespace quillet::platform
