// Ranks found by counting against the same values sorted: every count and
// spread that the counting takes, values at the ends of int, and the cases
// it leaves to a sort.
#include "beatfile/narrowRanks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

namespace {

TEST(NarrowRanks, GiveTheSortedValuesOfBothRanks) {
    std::mt19937 random(5);
    const int lowest = std::numeric_limits<int>::min();
    const int highest = std::numeric_limits<int>::max();
    for (const int base : {0, -2048, 1000, lowest, highest - beatfile::narrowRanksWidestSpread})
        for (std::size_t count = 1; count <= beatfile::narrowRanksMostValues; ++count)
            for (int spread = 0; spread <= beatfile::narrowRanksWidestSpread; ++spread)
                for (int round = 0; round < 3; ++round) {
                    std::uniform_int_distribution<int> value(0, spread);
                    std::vector<int> values(count);
                    for (int& v : values) v = base + value(random);
                    std::vector<int> sorted = values;
                    std::sort(sorted.begin(), sorted.end());
                    const std::size_t lowRank = (count - 1) / 2;
                    const std::size_t highRank = round == 0 ? count - 1 : count / 2;
                    const auto ranks =
                        beatfile::narrowRanks(values.data(), count, lowRank, highRank);
                    ASSERT_TRUE(ranks) << count << " values spread over " << spread;
                    ASSERT_EQ(ranks->first, sorted[lowRank]) << count << " values from " << base;
                    ASSERT_EQ(ranks->second, sorted[highRank]) << count << " values from " << base;
                    const auto ends = beatfile::narrowRanks(values.data(), count, 0, count - 1);
                    ASSERT_TRUE(ends);
                    ASSERT_EQ(ends->first, sorted.front());
                    ASSERT_EQ(ends->second, sorted.back());
                }
}

TEST(NarrowRanks, LeaveWideAndLargeSetsToASort) {
    const std::vector<int> wide = {0, 5, beatfile::narrowRanksWidestSpread + 1};
    EXPECT_FALSE(beatfile::narrowRanks(wide.data(), wide.size(), 1, 1));
    const std::vector<int> ends = {std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max()};
    EXPECT_FALSE(beatfile::narrowRanks(ends.data(), ends.size(), 0, 1));
    const std::vector<int> many(beatfile::narrowRanksMostValues + 1, 3);
    EXPECT_FALSE(beatfile::narrowRanks(many.data(), many.size(), 5, 6));
    EXPECT_FALSE(beatfile::narrowRanks(many.data(), 0, 0, 0));
}

}  // namespace
