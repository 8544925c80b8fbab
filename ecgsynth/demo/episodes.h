// ST episodes: runs of consecutive beats whose ST segment is shifted by a known
// amount, the ground truth that a screener's report is checked against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"

namespace ecgsynth {

struct StEpisode {
    std::int64_t firstBeat = 1;  // beat numbers count from 1, as in the beat file
    std::int64_t lastBeat = 1;   // inclusive
    double stMv = 0.0;           // deviation from the isoline; negative for a depression
};

// The largest deviation an episode may plant: with the R wave on top it keeps
// the signal well inside the 11-bit converter's range of about +-5 mV.
inline constexpr double maxEpisodeMv = 2.0;

// Elevations beyond and within a screener's threshold of 0.1 mV, a depression,
// and an elevation of 5 mm that a screener bounded at 4 mm must not report; all
// within the first 100 beats, the ones the screener reads.
std::vector<StEpisode> defaultEpisodes();

// "FIRST-LAST:MV" runs separated by commas, e.g. "11-20:0.15,51-60:-0.2", or
// "none". Runs may come in any order but must not overlap.
common::Result<std::vector<StEpisode>> parseEpisodes(const std::string& text);

// The same form back, in beat order.
std::string formatEpisodes(const std::vector<StEpisode>& episodes);

// The deviation planted in beat beatNumber: that of the run that holds it, or 0.
double plantedStMv(const std::vector<StEpisode>& episodes, std::int64_t beatNumber);

}  // namespace ecgsynth
