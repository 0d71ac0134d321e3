#pragma once
// Starts nothing: every program, file and folder asked for is recorded, in order, and every program started with
// its argument line.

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

    struct Start {
        std::u16string program;
        std::u16string argument_line;
    };

    void open(Opening what, const std::u16string& path) override;
    void start(const std::u16string& program, const std::u16string& argument_line) override;

    std::vector<Call> calls() const;
    std::vector<Start> starts() const;
    void clear_records();

private:
    FakeChanges& changes_;
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    std::vector<Start> starts_;
};

} // namespace quillet::platform
