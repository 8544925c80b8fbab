// The values of two ranks among a few integers that lie close together, as
// an isoline window's samples do, found by counting instead of sorting: no
// branch depends on the values. A sort by insertion branches on every
// comparison, and the processor guesses about half of those wrong when the
// values are noise.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>

namespace beatfile {

// Most values and widest spread that the counting takes.
inline constexpr std::size_t narrowRanksMostValues = 127;
inline constexpr int narrowRanksWidestSpread = 15;  // largest minus smallest

// The values of ranks lowRank and highRank (from 0, in increasing order;
// lowRank <= highRank < count) of values[0..count): what values[lowRank] and
// values[highRank] would be once sorted. Empty when count is 0 or above
// narrowRanksMostValues, or the values spread wider than
// narrowRanksWidestSpread (then sort them).
std::optional<std::pair<int, int>> narrowRanks(const int* values, std::size_t count,
                                               std::size_t lowRank, std::size_t highRank);

// How far from the first of the values the others may lie for
// middleRanksNearFirst: 31 values, in the byte lanes of four words.
inline constexpr int nearFirstReach = 15;

// The values of ranks (count - 1) / 2 and count / 2 of values[0..count)
// (the middle one twice for an odd count) into low and high, as narrowRanks
// gives them, in a single pass that also checks the values: false when one
// of them is `refused` (an invalid sample), lies further than nearFirstReach
// from values[0], or count is 0 or above narrowRanksMostValues. (Through
// references: a pair handed back in one piece is read back slowly.)
bool middleRanksNearFirst(const int* values, std::size_t count, int refused, int& low, int& high);

}  // namespace beatfile
