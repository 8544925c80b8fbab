// The ST level a record dwells at: the reference for a record whose first
// 30 s may lie inside an episode.
#pragma once

#include <vector>

namespace stmeasure {

// The median of the values within the densest span of the given width (the
// span that holds the most values; of equals, the first in value order).
// Transient episodes spread their beats over the levels of their ramps and
// holds, while the record's normal level gathers its beats in one narrow band:
// the densest band finds that level even when episodes fill more than half the
// record, where the plain median would be drawn towards them. 0 for no values.
double dwellLevel(std::vector<double> values, double width);

}  // namespace stmeasure
