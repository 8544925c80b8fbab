// The ambulatory profile's ST episodes: a change of one lead's ST level that
// ramps in over tens of seconds, holds, and ramps out; and the marks of each
// in the European ST-T Database's convention.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "record/stEpisodes.h"

namespace ecgsynth::ambulatory {

struct PlantedEpisode {
    int signal = 0;
    double extremeMv = 0.2;     // signed: negative for a depression
    double startSeconds = 0.0;  // the change begins to ramp in
    double rampInSeconds = 30.0;
    double plateauSeconds = 30.0;
    double rampOutSeconds = 30.0;
};

// The database's rule: at least 30 s of at least 0.1 mV; its marks sit where
// the change passes 0.05 mV.
inline constexpr double episodeThresholdMv = 0.1;
inline constexpr double episodeMarkMv = 0.05;
inline constexpr double minEpisodeSeconds = 30.0;
// The first 30 s give each lead's reference level: no episode reaches them.
inline constexpr double referenceSeconds = 30.0;

// Episodes one after another at random times, none before the first minute,
// each wholly inside durationSeconds, on either lead, of either sign.
std::vector<PlantedEpisode> planEpisodes(std::mt19937_64& generator, double durationSeconds);

// The change in the episode's lead at timeSeconds, in mV.
double episodeChangeMv(const PlantedEpisode& episode, double timeSeconds);

// How far into its full size the episode is at timeSeconds, 0 to 1.
double episodeShare(const PlantedEpisode& episode, double timeSeconds);

// The marks: onset where the ramp in passes 0.05 mV, extreme at the middle of
// the plateau, end where the ramp out passes 0.05 mV.
record::StEpisode episodeMarks(const PlantedEpisode& episode, double samplesPerSecond);

}  // namespace ecgsynth::ambulatory
