#pragma once
// The figures the X11 benchmarks print: the median and the 99th percentile of a sample, in milliseconds.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace quillet::bench {

inline double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

template <typename Duration>
double milliseconds(Duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

} // namespace quillet::bench
