#pragma once
// A script's output is passed on only up to a bound: a script that prints without end must not flood the log.

#include <cstddef>
#include <string_view>

namespace quillet::platform {

class OutputCap {
public:
    static constexpr std::size_t kDefaultBytes = 64 * 1024;

    explicit OutputCap(std::size_t bytes = kDefaultBytes) : left_(bytes), bytes_(bytes) {}
    // The front of `chunk` that still fits; the rest is counted as dropped.
    std::string_view keep(std::string_view chunk);
    std::size_t dropped() const { return dropped_; }
    // Says in the log how much was dropped, when anything was.
    void report() const;

private:
    std::size_t left_;
    std::size_t bytes_;
    std::size_t dropped_ = 0;
};

} // namespace quillet::platform
