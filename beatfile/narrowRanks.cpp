// Counts of each value above the smallest in byte lanes of two 64-bit words
// (values smallest..smallest+7 in the first, +8..+15 in the second), or for
// at most 15 values in the 4-bit lanes of one word; their running sums by one
// multiplication; and a rank's value from how many running sums lie at or
// below it, all lanes compared at once.
#include "beatfile/narrowRanks.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>

namespace beatfile {

namespace {

constexpr std::uint64_t everyByte = 0x0101010101010101u;  // 1 in each byte lane
constexpr std::uint64_t highBits = 0x8080808080808080u;   // the top bit of each lane
constexpr int lanesPerWord = 8;
constexpr int bitsPerLane = 8;
constexpr std::uint64_t everyNibble = 0x1111111111111111u;  // 1 in each 4-bit lane
constexpr std::uint64_t lowNibbles = 0x0F0F0F0F0F0F0F0Fu;   // the low half of each byte lane
constexpr int bitsPerNibble = 4;
// The most values whose counts (and running sums) a 4-bit lane holds.
constexpr std::size_t mostValuesInNibbles = 15;

// How many lanes of sums hold at most rank; every lane holds at most 127.
int lanesAtOrBelow(std::uint64_t sums, std::uint64_t rank) {
    // 0x80 + rank - lane keeps its top bit exactly when lane <= rank, and
    // never borrows from the lane above.
    const std::uint64_t atOrBelow = ((highBits | rank * everyByte) - sums) & highBits;
    // One bit a lane, summed into the top byte.
    return static_cast<int>(((atOrBelow >> (bitsPerLane - 1)) * everyByte) >> (64 - bitsPerLane));
}

}  // namespace

std::optional<std::pair<int, int>> narrowRanks(const int* values, std::size_t count,
                                               std::size_t lowRank, std::size_t highRank) {
    if (count == 0 || count > narrowRanksMostValues) return std::nullopt;
    int smallest = values[0];
    int largest = values[0];
    for (std::size_t i = 1; i < count; ++i) {
        smallest = std::min(smallest, values[i]);
        largest = std::max(largest, values[i]);
    }
    if (static_cast<std::int64_t>(largest) - smallest > narrowRanksWidestSpread)
        return std::nullopt;
    if (count <= mostValuesInNibbles) {
        // Half the work a value: one lane of one word. No running sum passes
        // the count, so none carries into the next lane.
        std::uint64_t counts = 0;  // counts of smallest + 0..15
        for (std::size_t i = 0; i < count; ++i)
            counts += std::uint64_t{1}
                      << (bitsPerNibble * static_cast<unsigned>(values[i] - smallest));
        const std::uint64_t sums = counts * everyNibble;
        // The even lanes and the odd ones, each spread into byte lanes.
        const std::uint64_t evenSums = sums & lowNibbles;
        const std::uint64_t oddSums = (sums >> bitsPerNibble) & lowNibbles;
        const auto valueOf = [&](std::size_t rank) {
            return smallest + lanesAtOrBelow(evenSums, rank) + lanesAtOrBelow(oddSums, rank);
        };
        return std::make_pair(valueOf(lowRank), valueOf(highRank));
    }
    std::uint64_t low = 0;   // counts of smallest + 0..7
    std::uint64_t high = 0;  // counts of smallest + 8..15
    for (std::size_t i = 0; i < count; ++i) {
        const auto above = static_cast<unsigned>(values[i] - smallest);
        const std::uint64_t one = std::uint64_t{1} << (bitsPerLane * (above % lanesPerWord));
        const std::uint64_t inHigh = above / lanesPerWord;  // 0 or 1
        low += one * (1 - inHigh);
        high += one * inHigh;
    }
    // Lane i of a product with everyByte sums lanes 0..i; the second word
    // goes on from the first word's total.
    const std::uint64_t lowSums = low * everyByte;
    const std::uint64_t highSums = high * everyByte + (lowSums >> (64 - bitsPerLane)) * everyByte;
    // A rank's value lies as many steps above the smallest as there are
    // values whose running count does not pass the rank.
    const auto valueOf = [&](std::size_t rank) {
        return smallest + lanesAtOrBelow(lowSums, rank) + lanesAtOrBelow(highSums, rank);
    };
    return std::make_pair(valueOf(lowRank), valueOf(highRank));
}

namespace {

// The lanes of values[0] - nearFirstReach .. values[0] + nearFirstReach.
constexpr unsigned nearLanes = 2 * nearFirstReach + 1;

// The value of a rank: as many steps above the lowest lane as there are
// lanes whose running count does not pass the rank.
template <std::size_t words>
int nearValueOf(const int* values, const std::uint64_t (&byteSums)[words], std::size_t rank) {
    int lanesBelow = 0;
    for (std::size_t w = 0; w < words; ++w) lanesBelow += lanesAtOrBelow(byteSums[w], rank);
    return values[0] - nearFirstReach + lanesBelow;
}

// At most 15 values: the counts in the 4-bit lanes of two words, held in
// registers (a count added in memory would wait for the one before).
bool fewMiddleRanks(const int* values, std::size_t count, int& low, int& high) {
    constexpr unsigned lanesPerNibbleWord = 16;
    const std::int64_t first = values[0];
    std::uint64_t lowCounts = 0;   // lanes 0..15
    std::uint64_t highCounts = 0;  // lanes 16..31
    bool unfit = false;
    for (std::size_t i = 0; i < count; ++i) {
        // In 64 bits, where no two ints' difference overflows or wraps
        // round; below the first value, lanes wrap to far above the last.
        const auto lane = static_cast<std::uint64_t>(values[i] - first + nearFirstReach);
        unfit |= lane >= nearLanes;
        const std::uint64_t one = std::uint64_t{1} << (bitsPerNibble * (lane % lanesPerNibbleWord));
        const std::uint64_t inHigh = (lane / lanesPerNibbleWord) & 1;  // an unfit lane too
        lowCounts += one * (1 - inHigh);
        highCounts += one * inHigh;
    }
    if (unfit) return false;
    const std::uint64_t lowSums = lowCounts * everyNibble;
    const std::uint64_t highSums =
        highCounts * everyNibble + (lowSums >> (64 - bitsPerNibble)) * everyNibble;
    // Each word's even and odd lanes spread into byte lanes.
    const std::uint64_t byteSums[4] = {lowSums & lowNibbles,
                                       (lowSums >> bitsPerNibble) & lowNibbles,
                                       highSums & lowNibbles,
                                       (highSums >> bitsPerNibble) & lowNibbles};
    low = nearValueOf(values, byteSums, (count - 1) / 2);
    high = count % 2 != 0 ? low : nearValueOf(values, byteSums, count / 2);
    return true;
}

// Up to narrowRanksMostValues values: the counts in the byte lanes of four words.
bool manyMiddleRanks(const int* values, std::size_t count, int& low, int& high) {
    constexpr unsigned words = (nearLanes + lanesPerWord - 1) / lanesPerWord;
    std::uint64_t counts[words] = {};
    const std::int64_t first = values[0];
    bool unfit = false;
    for (std::size_t i = 0; i < count; ++i) {
        const auto lane = static_cast<std::uint64_t>(values[i] - first + nearFirstReach);
        unfit |= lane >= nearLanes;
        // An unfit lane still lands in a word (its counts are not used).
        counts[(lane / lanesPerWord) % words] += std::uint64_t{1}
                                                 << (bitsPerLane * (lane % lanesPerWord));
    }
    if (unfit) return false;
    // Running sums across the words, each going on from the total before it.
    std::uint64_t sums[words];
    std::uint64_t before = 0;
    for (unsigned w = 0; w < words; ++w) {
        sums[w] = counts[w] * everyByte + before * everyByte;
        before = sums[w] >> (64 - bitsPerLane);
    }
    low = nearValueOf(values, sums, (count - 1) / 2);
    high = count % 2 != 0 ? low : nearValueOf(values, sums, count / 2);
    return true;
}

}  // namespace

bool middleRanksNearFirst(const int* values, std::size_t count, int refused, int& low, int& high) {
    if (count == 0 || count > narrowRanksMostValues) return false;
    // The refused value, when beyond the reach of the first, is refused with
    // every value out of reach; only a first value near it has the values
    // looked through for it.
    if (std::abs(std::int64_t{refused} - values[0]) <= nearFirstReach &&
        std::find(values, values + count, refused) != values + count)
        return false;
    if (count <= mostValuesInNibbles) return fewMiddleRanks(values, count, low, high);
    return manyMiddleRanks(values, count, low, high);
}

}  // namespace beatfile
