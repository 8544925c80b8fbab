// The episodes of a whole series at once, through the tracker the adaptive
// method feeds a beat at a time: for tests that look at a series as a whole.
#pragma once

#include "record/stEpisodes.h"
#include "stmeasure/episodeDetection.h"

#include <vector>

namespace stmeasure {

// Every episode of a whole series, in onset order.
std::vector<record::StEpisode> detectEpisodes(const std::vector<DeviationPoint>& series,
                                              const EpisodeRules& rules);

}  // namespace stmeasure
