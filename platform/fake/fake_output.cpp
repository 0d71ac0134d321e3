#include "platform/fake/fake_output.h"

namespace quillet::platform {

void FakeOutput::inject(const InjectedInput& input) {
    std::function<void(const InjectedInput&)> observer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        injected_.push_back({input, std::chrono::steady_clock::now()});
        observer = observer_;
    }
    changes_.note();
    if (observer) {
        observer(input);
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
}

} // namespace quillet::platform
