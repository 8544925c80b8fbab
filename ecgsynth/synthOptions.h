// Everything that shapes a synthetic record; same options, same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ecgsynth/demo/demoLayout.h"
#include "ecgsynth/demo/episodes.h"

namespace ecgsynth {

inline constexpr double minHeartRateBpm = 30.0;
inline constexpr double maxHeartRateBpm = 150.0;
// Noise and wander this small keep a single-sample ST measurement within
// 0.01 mV of the planted level; larger values make the record rougher.
inline constexpr double defaultNoiseMv = 0.0015;
inline constexpr double defaultWanderMv = 0.04;
inline constexpr double maxNoiseMv = 0.5;
inline constexpr double maxWanderMv = 1.0;

// The demo record is made for the screener's demo; the ambulatory one is
// as hard to measure as a real Holter record (see ambulatoryRecord.h).
enum class Profile { demo, ambulatory };

struct SynthOptions {
    Profile profile = Profile::demo;
    std::string recordName = "100";
    std::int64_t lengthSamples = defaultLengthSamples;
    double heartRateBpm = 75.0;  // the mean; the rate drifts slowly around it
    std::uint64_t seed = 1;
    double noiseMv = defaultNoiseMv;    // standard deviation of the added noise
    double wanderMv = defaultWanderMv;  // largest excursion of the baseline
    std::vector<StEpisode> episodes = defaultEpisodes();
    // The ambulatory profile plans its own episodes from the seed, unless
    // told "--episodes none".
    bool plantEpisodes = true;
    // A record of that name that ecgsynth did not write is replaced only when told (--overwrite).
    bool overwrite = false;
};

}  // namespace ecgsynth
