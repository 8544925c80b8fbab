#include "bench/errorSummary.h"

#include <algorithm>
#include <cmath>

namespace bench {

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2;
}

ErrorSummary summarize(std::vector<double> errors) {
    ErrorSummary s;
    s.count = errors.size();
    if (errors.empty()) return s;
    double sum = 0;
    double absolute = 0;
    std::size_t within8 = 0;
    std::size_t within20 = 0;
    // Sample numbers make errors of whole samples (4 ms at 250 Hz); the slack
    // keeps an error of exactly 8 ms, worked out in floating point, within 8.
    constexpr double slack = 1e-9;
    for (const double e : errors) {
        sum += e;
        absolute += std::fabs(e);
        if (std::fabs(e) <= 8 + slack) ++within8;
        if (std::fabs(e) <= 20 + slack) ++within20;
    }
    const double n = static_cast<double>(errors.size());
    const double mean = sum / n;
    double squares = 0;
    for (const double e : errors) squares += (e - mean) * (e - mean);
    s.meanAbsolute = absolute / n;
    s.sd = std::sqrt(squares / n);
    s.within8 = static_cast<double>(within8) / n;
    s.within20 = static_cast<double>(within20) / n;
    s.median = median(std::move(errors));
    return s;
}

}  // namespace bench
