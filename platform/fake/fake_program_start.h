#pragma once
// Starts nothing: every program, file and folder asked for is recorded, in order.

#include "platform/fake/fake_changes.h"
#include "platform/program_start.h"

#include <mutex>
#include <vector>

namespace quillet::platform {

class FakeProgramStart final : public ProgramStart {
public:
    struct Call {
        Opening what;
        std::u16string path;
    };

    explicit FakeProgramStart(FakeChanges& changes) : changes_(changes) {}

    void open(Opening what, const std::u16string& path) override;

    std::vector<Call> calls() const;
    void clear_records();

private:
    FakeChanges& changes_;
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
};

} // namespace quillet::platform
