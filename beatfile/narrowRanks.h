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

}  // namespace beatfile
