#pragma once
// The end of what a script printed, kept beside what is passed on: a failed script's traceback is its last lines,
// however much came before them.

#include <cstddef>
#include <string>
#include <string_view>

namespace quillet::platform {

class OutputTail {
public:
    static constexpr std::size_t kDefaultBytes = 4096;

    OutputTail() = default;
    explicit OutputTail(std::size_t bytes) : bytes_(bytes) {}
    void add(std::string_view chunk);
    // The last lines that fit in the bound: a line cut at its front by the bound is left out, unless it is the only
    // one.
    std::string text() const;

private:
    std::size_t bytes_ = kDefaultBytes;
    std::string kept_;
    bool cut_ = false;
};

} // namespace quillet::platform
