// Where the beats fall: R peaks at a heart rate that drifts slowly around the
// chosen mean, each beat with its planted ST deviation and its wave amplitude.
#pragma once

#include <cstdint>
#include <vector>

#include "ecgsynth/synthOptions.h"

namespace ecgsynth {

struct Beat {
    std::int64_t number = 1;      // from 1
    std::int64_t rSample = 0;     // the R peak
    std::int64_t rrSamples = 0;   // from the previous R peak; 0 for the first beat
    double shapeRrSeconds = 0.0;  // the RR interval the wave timings follow
    double stMv = 0.0;            // planted ST deviation in signal 0
    double amplitudeScale = 1.0;  // breathing changes the wave amplitudes a little
};

inline constexpr double firstBeatSeconds = 0.35;
// Largest fraction by which the rate strays from its mean: a slow drift and a
// quicker, breathing-like swing together.
inline constexpr double slowRateSwing = 0.05;
inline constexpr double quickRateSwing = 0.02;

// Every beat whose waves, P to T, lie wholly inside the record.
std::vector<Beat> planBeats(const SynthOptions& options);

}  // namespace ecgsynth
