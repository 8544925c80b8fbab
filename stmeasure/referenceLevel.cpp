#include "stmeasure/referenceLevel.h"

#include <algorithm>
#include <cstddef>

namespace stmeasure {

double dwellLevel(std::vector<double> values, double width) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    std::size_t bestFirst = 0;
    std::size_t bestEnd = 1;
    std::size_t end = 0;
    for (std::size_t first = 0; first < values.size(); ++first) {
        end = std::max(end, first + 1);
        while (end < values.size() && values[end] - values[first] <= width) ++end;
        if (end - first > bestEnd - bestFirst) {
            bestFirst = first;
            bestEnd = end;
        }
    }
    const std::size_t count = bestEnd - bestFirst;
    const std::size_t middle = bestFirst + count / 2;
    return count % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace stmeasure
