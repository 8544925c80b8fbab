#include "stmeasure/median.h"

#include <algorithm>
#include <cstddef>

namespace stmeasure {

double medianOf(std::vector<double> values) {
    if (values.empty()) return 0;
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle),
                     values.end());
    double median = values[middle];
    if (values.size() % 2 == 0)
        median =
            (median + *std::max_element(values.begin(),
                                        values.begin() + static_cast<std::ptrdiff_t>(middle))) /
            2;
    return median;
}

// Quickselect that partitions without branching on the values: of a few
// hundred values in no order (a beat's second differences), where each
// lands is a coin toss that std::nth_element's partition mispredicts half
// the time. Each value is written both to the next free place from the
// front and to the next from the back, and only the count of its side moves
// on; the pivot's equals, which fill the gap between, are the pivot itself.
double nthSmallest(std::vector<double>& values, std::size_t rank) {
    std::vector<double> scratch;
    return nthSmallest(values, rank, scratch);
}

double nthSmallest(std::vector<double>& values, std::size_t rank, std::vector<double>& scratch) {
    // Only places written in a pass are read in the next: none need a value first.
    scratch.resize(values.size());
    std::vector<double>& partitioned = scratch;
    double* const buffers[2] = {values.data(), partitioned.data()};
    std::size_t current = 0;  // the buffer that holds the values still in question
    std::size_t first = 0;
    std::size_t count = values.size();
    for (;;) {
        const double* from = buffers[current] + first;
        double* to = buffers[1 - current];
        const double pivot =
            std::max(std::min(from[0], from[count / 2]),
                     std::min(std::max(from[0], from[count / 2]), from[count - 1]));
        std::size_t below = 0;
        std::size_t above = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const double value = from[i];
            to[below] = value;
            to[count - 1 - above] = value;
            below += value < pivot ? 1 : 0;
            above += value > pivot ? 1 : 0;
        }
        if (rank < below) {
            first = 0;
            count = below;
        } else if (rank >= count - above) {
            rank -= count - above;
            first = count - above;
            count = above;
        } else {
            return pivot;
        }
        current = 1 - current;
    }
}

}  // namespace stmeasure
