// The plain median, as the ST measurement takes it of a few values: the J
// points of the latest averages, the deviations of a record's first 30 s.
#pragma once

#include <vector>

namespace stmeasure {

// The middle value, or the mean of the two middle ones; 0 for no values.
double medianOf(std::vector<double> values);

}  // namespace stmeasure
