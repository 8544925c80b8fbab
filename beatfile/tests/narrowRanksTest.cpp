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

// Fills small vectors of int, asks the counting functions for the values at two ranks and compares
// them with a sorted copy. narrowRanks takes the ranks from the caller and returns a pair or
// nothing; middleRanksNearFirst finds the two middle ranks itself, writes them through references
// and returns whether it could. Ranks count from 0, so 4 values have their middle at ranks 1 and
// 2, and 5 values have both at rank 2. The sweeps run up to the limits the header declares, and
// the refusal tests step just past them.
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
    // The spread is one more than the widest taken, with few enough values that the size cannot be
    // the reason for the refusal.
    const std::vector<int> wide = {0, 5, beatfile::narrowRanksWidestSpread + 1};
    EXPECT_FALSE(beatfile::narrowRanks(wide.data(), wide.size(), 1, 1));
    // The distance between these two is 2^32 - 1, which does not fit an int, so the spread cannot
    // be worked out in plain int arithmetic.
    const std::vector<int> ends = {std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max()};
    EXPECT_FALSE(beatfile::narrowRanks(ends.data(), ends.size(), 0, 1));
    // Equal values have a spread of 0, so only their number, one above the limit, can cause the
    // refusal.
    const std::vector<int> many(beatfile::narrowRanksMostValues + 1, 3);
    EXPECT_FALSE(beatfile::narrowRanks(many.data(), many.size(), 5, 6));
    // The pointer is good but the count is 0: there is no value at rank 0 to give.
    EXPECT_FALSE(beatfile::narrowRanks(many.data(), 0, 0, 0));
}

// Every count the single pass takes, both word layouts (up to 15 values and
// more), values up to the reach on either side of the first, against a sort.
TEST(MiddleRanksNearFirst, GiveTheSortedMiddleValues) {
    std::mt19937 random(9);
    const int reach = beatfile::nearFirstReach;
    // A first value near the refused one has the values looked through for it.
    const int refused = 7777;
    // The two bases at the ends of int stay one reach inside them, so that first - reach and first
    // + reach can be formed without overflow. The last base is 7772, which lets the draws hit 7777
    // in some rounds and miss it in others.
    for (const int first : {0, -2048, 1000, std::numeric_limits<int>::min() + reach,
                            std::numeric_limits<int>::max() - reach, refused - 5})
        for (std::size_t count = 1; count <= beatfile::narrowRanksMostValues; ++count)
            for (int round = 0; round < 4; ++round) {
                // Round 0 spreads the values over the whole reach; the others
                // keep them to one side or a few values.
                const int below = round == 1 ? 0 : round == 3 ? 2 : reach;
                // Round 1 has no value below the first and round 2 none above it. Round 3 draws
                // from first - 2 to first + 1, so larger sets are full of duplicates.
                const int above = round == 2 ? 0 : round == 3 ? 1 : reach;
                std::uniform_int_distribution<int> offset(-below, above);
                std::vector<int> values(count);
                values[0] = first;
                for (std::size_t i = 1; i < count; ++i) values[i] = first + offset(random);
                // Random draws may miss the two outermost values, so round 0 sets them by hand.
                // That needs two places besides the first value, which must stay at index 0
                // because the reach is measured from it.
                if (count > 2 && round == 0) {
                    values[1] = first - reach;
                    values[2] = first + reach;
                }
                std::vector<int> sorted = values;
                std::sort(sorted.begin(), sorted.end());
                int low = 0;
                int high = 0;
                const bool found =
                    beatfile::middleRanksNearFirst(values.data(), count, refused, low, high);
                // Whether the refused value was drawn is known only from the values themselves.
                // Where it is present the function must return false, and low and high are then
                // not looked at.
                if (std::find(values.begin(), values.end(), refused) != values.end()) {
                    ASSERT_FALSE(found) << count << " values from " << first;
                    continue;
                }
                ASSERT_TRUE(found) << count << " values from " << first;
                ASSERT_EQ(low, sorted[(count - 1) / 2]) << count << " values from " << first;
                ASSERT_EQ(high, sorted[count / 2]) << count << " values from " << first;
            }
}

TEST(MiddleRanksNearFirst, RefuseValuesOutOfReachOrRefusedAndLargeSets) {
    const int reach = beatfile::nearFirstReach;
    const int lowest = std::numeric_limits<int>::min();
    const int highest = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        std::vector<int> values;
    };
    // Each call below refuses -32768. The cases that do not hold it must be turned down for their
    // distance from the first value or for their number of values.
    const std::vector<Case> cases = {
        {"one above the reach", {0, 3, reach + 1}},
        {"one below the reach", {0, -reach - 1, 2}},
        {"a refused value", {-32768, -32768, -32768}},
        {"a refused value among near ones", {5, 6, -32768 + 0, 4}},
        {"a refused value near the first", {-32765, -32766, -32768, -32760}},
        {"the ends of int", {lowest, highest}},
        {"the ends of int the other way", {highest, lowest, highest}},
        {"no values", {}},
        {"too many", std::vector<int>(beatfile::narrowRanksMostValues + 1, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also with more than 15 values, the other layout.
        for (const std::size_t padding : {std::size_t{0}, std::size_t{20}}) {
            std::vector<int> values = c.values;
            // The copies go in behind the first value and equal it, so they add no new distance
            // and leave the case's own reason for refusal in force. An empty set has no place
            // behind its first value, and a set that would grow past the limit would be refused
            // for its size instead; both are run again unpadded.
            if (!values.empty() && values.size() + padding <= beatfile::narrowRanksMostValues)
                values.insert(values.begin() + 1, padding, values[0]);
            int low = 0;
            int high = 0;
            // EXPECT lets the remaining cases run after a failure, and the trace above says which
            // case it was.
            EXPECT_FALSE(
                beatfile::middleRanksNearFirst(values.data(), values.size(), -32768, low, high));
        }
    }
}

}  // namespace
