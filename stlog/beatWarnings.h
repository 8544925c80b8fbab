// What in a finished log is worth a warning: beats past the record's end, or
// so many unmeasured beats that the beats hardly belong to the record.
#pragma once

#include "stlog/beatLogRow.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace stlog {

// More than this share of unmeasured beats is worth a warning.
inline constexpr double unmeasuredShareWorthAWarning = 0.1;

struct BeatTally {
    std::size_t beats = 0;
    std::size_t unmeasured = 0;
    std::size_t pastEnd = 0;      // at or after the record's last sample
    std::size_t beforeStart = 0;  // before its first sample, warned of on their own
};

void countBeat(BeatTally& tally, const BeatLogRow& row, std::int64_t recordLength);

// One line each, without the program's name. beatSource names where the
// beats came from ("100.qrs"), recordName the record.
std::vector<std::string> beatWarnings(const BeatTally& tally, const std::string& beatSource,
                                      const std::string& recordName, std::int64_t recordLength);

}  // namespace stlog
