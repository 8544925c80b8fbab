// ST episodes as the European ST-T Database annotates them: annotations of
// type s (ST change) whose auxiliary text marks the onset "(ST0+", the
// extreme "AST0+150" (its deviation in microvolts) and the end "ST0+)" of an
// elevation ('+') or depression ('-') in one signal (the digit, from 0).
#pragma once

#include "record/annotation.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace record {

enum class StDirection { elevation, depression };

struct StEpisode {
    int signal = 0;  // from 0, the digit of the texts
    StDirection direction = StDirection::elevation;
    std::int64_t onsetSample = 0;
    std::int64_t endSample = 0;                 // the sample of the end mark
    std::optional<std::int64_t> extremeSample;  // none when no extreme is marked
    int extremeMicrovolts = 0;                  // signed: negative for a depression
};

// The annotations that mark these episodes, in time order (onset, extreme and
// end of each; marks at one sample keep the episodes' order). The magnitude
// of an extreme comes from extremeMicrovolts, its sign from the direction.
// Signals above 9 cannot be written in this convention and are left out.
std::vector<Annotation> stEpisodeAnnotations(const std::vector<StEpisode>& episodes);

// The signal that an ST episode mark (an onset, extreme or end of the shapes
// above, of type s) names; none for any other annotation.
std::optional<int> stMarkSignal(const Annotation& annotation);

// The episodes of one signal among a file's annotations; other types, other
// signals and texts of other shapes are passed over. An episode already under
// way at the file's start (an extreme or end with no onset before it) starts
// at sample 0; one without an end runs to recordEndSample. Of several
// extremes marked in one episode the largest in magnitude is kept.
std::vector<StEpisode> stEpisodesOfSignal(const std::vector<Annotation>& annotations, int signal,
                                          std::int64_t recordEndSample);

}  // namespace record
