// The plain median, as the ST measurement takes it of a few values: the J
// points of the latest averages, the deviations of a record's first 30 s.
#pragma once

#include <cstddef>
#include <vector>

namespace stmeasure {

// The middle value, or the mean of the two middle ones; 0 for no values.
double medianOf(std::vector<double> values);

// The value that would stand at place rank (from 0, below values.size()) were
// values sorted, as std::nth_element finds it; values (none of them NaN) are
// left in no order.
double nthSmallest(std::vector<double>& values, std::size_t rank);
// The same with scratch for its room (what it holds is replaced), for a
// caller that selects from values of one size again and again.
double nthSmallest(std::vector<double>& values, std::size_t rank, std::vector<double>& scratch);

}  // namespace stmeasure
