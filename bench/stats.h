// The median and the 10th and 90th percentiles of a benchmark's samples, as the programs
// that run others in turn print them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

struct Stats {
    double median, p10, p90;
};

// Takes the samples by value: they are sorted here.
inline Stats stats(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const auto at = [&](double q) {
        return v[static_cast<std::size_t>(std::lround(q * static_cast<double>(v.size() - 1)))];
    };
    return {at(0.5), at(0.1), at(0.9)};
}
