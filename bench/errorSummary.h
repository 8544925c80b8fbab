// The figures of a set of errors in ms, as the bench prints them.
#pragma once

#include <cstddef>
#include <vector>

namespace bench {

struct ErrorSummary {
    std::size_t count = 0;
    double median = 0;
    double meanAbsolute = 0;
    double sd = 0;        // about the mean, over count (not count - 1)
    double within8 = 0;   // share of errors of 8 ms or less either way, 0 to 1
    double within20 = 0;  // likewise 20 ms
};

// All zero for no errors.
ErrorSummary summarize(std::vector<double> errors);

// The median of values (the mean of the middle two of an even count); 0 for none.
double median(std::vector<double> values);

}  // namespace bench
