// The selection the slope's noise is read with gives what std::nth_element
// gives, on runs with many equal values too (a flat average repeats them).
#include "stmeasure/median.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <vector>

namespace stmeasure {
namespace {

// The vector comes by value, so the reordering here leaves the caller's run as drawn. The rank
// must be below the size, or the final read is out of range.
double byNthElement(std::vector<double> values, std::size_t rank) {
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank),
                     values.end());
    return values[rank];
}

TEST(NthSmallest, AgreesWithNthElementAtEveryRank) {
    std::mt19937 generator(7);
    // One distinct value makes a run all ties; a million leaves few repeats in runs of at most
    // 301.
    for (int distinct : {1, 2, 3, 10, 1000000}) {
        std::uniform_int_distribution<int> draw(0, distinct - 1);
        for (std::size_t size : {1, 2, 3, 5, 16, 164, 301}) {
            std::vector<double> values(size);
            for (double& value : values) value = draw(generator) * 0.25;
            for (std::size_t rank = 0; rank < size; ++rank) {
                // A fresh copy for each rank, so that no order one call leaves in scratch can
                // reach the next.
                std::vector<double> scratch = values;
                EXPECT_EQ(nthSmallest(scratch, rank), byNthElement(values, rank))
                    << distinct << " distinct values, " << size << " of them, rank " << rank;
            }
        }
    }
}

TEST(NthSmallest, SortedAndReversedRuns) {
    std::vector<double> rising(100);
    for (std::size_t i = 0; i < rising.size(); ++i) rising[i] = static_cast<double>(i);
    std::vector<double> falling(rising.rbegin(), rising.rend());
    // In 0 to 99 each value equals its rank, so the rank is the expected result. The ranks take
    // both ends and the middle pair.
    for (std::size_t rank : {0, 1, 49, 50, 99}) {
        std::vector<double> scratch = rising;
        EXPECT_EQ(nthSmallest(scratch, rank), static_cast<double>(rank));
        scratch = falling;
        EXPECT_EQ(nthSmallest(scratch, rank), static_cast<double>(rank));
    }
}

}  // namespace
}  // namespace stmeasure
