// Planting and marking of the ambulatory profile's ST episodes.
#include "ecgsynth/ambulatory/ambulatoryEpisodes.h"

#include <cmath>

#include "ecgsynth/randomSource.h"
#include "ecgsynth/smoothCurve.h"

namespace ecgsynth::ambulatory {
namespace {

constexpr double firstEpisodeSeconds = 60.0;
constexpr double endMarginSeconds = 10.0;
constexpr double minGapSeconds = 60.0;
constexpr double maxGapSeconds = 480.0;
constexpr double minExtremeMv = 0.15;
constexpr double maxExtremeMv = 0.5;
constexpr double minRampSeconds = 15.0;
constexpr double maxRampSeconds = 75.0;
constexpr double minPlateauSeconds = 30.0;
constexpr double maxPlateauSeconds = 150.0;
constexpr double depressionShare = 0.6;  // ischaemia mostly depresses the ST segment
// Sixty halvings of an interval of length 1 come down to the resolution of a double for the shares
// used here, so no tolerance is needed.
constexpr int bisectionSteps = 60;

// Where the smooth step reaches share, found by halving (no inverse needed).
double stepReaching(double share) {
    // The step is below share at low and reaches it at high, which holds as long as share lies
    // between 0 and 1 and the step never falls.
    double low = 0.0;
    double high = 1.0;
    for (int step = 0; step < bisectionSteps; ++step) {
        const double middle = (low + high) / 2;
        (smoothStep(middle) < share ? low : high) = middle;
    }
    return high;
}

}  // namespace

// Each episode takes its draws in a fixed order from the shared generator, so adding, dropping or
// moving a draw changes every later episode for the same seed. The earliest start is 60 s, the
// shortest episode lasts 15 + 30 + 15 s and 10 s stay free at the end, so a record under 130 s
// gets an empty plan.
std::vector<PlantedEpisode> planEpisodes(std::mt19937_64& generator, double durationSeconds) {
    std::vector<PlantedEpisode> episodes;
    double startSeconds = firstEpisodeSeconds + between(generator, 0.0, maxGapSeconds / 2);
    while (true) {
        PlantedEpisode episode;
        episode.signal = uniform01(generator) < 0.5 ? 0 : 1;
        const double size = between(generator, minExtremeMv, maxExtremeMv);
        episode.extremeMv = uniform01(generator) < depressionShare ? -size : size;
        episode.startSeconds = startSeconds;
        episode.rampInSeconds = between(generator, minRampSeconds, maxRampSeconds);
        episode.plateauSeconds = between(generator, minPlateauSeconds, maxPlateauSeconds);
        episode.rampOutSeconds = between(generator, minRampSeconds, maxRampSeconds);
        const double endSeconds =
            startSeconds + episode.rampInSeconds + episode.plateauSeconds + episode.rampOutSeconds;
        // The first episode that does not fit ends the plan; no shorter one is tried, and its
        // draws have already moved the generator on.
        if (endSeconds > durationSeconds - endMarginSeconds) {
            break;
        }
        episodes.push_back(episode);
        // The gap counts from the end of the last ramp, so episodes never overlap, even on
        // different leads, and the list is in order of time.
        startSeconds = endSeconds + between(generator, minGapSeconds, maxGapSeconds);
    }
    return episodes;
}

double episodeShare(const PlantedEpisode& episode, double timeSeconds) {
    const double inRamp = timeSeconds - episode.startSeconds;
    // Time since the plateau ended, negative before that. With a start at 100 s, a 30 s ramp and a
    // 60 s plateau, 205 s gives inRamp 105 and outRamp 15.
    const double outRamp = inRamp - episode.rampInSeconds - episode.plateauSeconds;
    // These tests also keep the divisions below from a zero divisor: each ramp's formula is
    // reached only strictly inside a ramp of positive length.
    if (inRamp <= 0.0 || outRamp >= episode.rampOutSeconds) {
        return 0.0;
    }
    if (inRamp < episode.rampInSeconds) {
        return smoothStep(inRamp / episode.rampInSeconds);
    }
    if (outRamp <= 0.0) {
        return 1.0;
    }
    return 1.0 - smoothStep(outRamp / episode.rampOutSeconds);
}

double episodeChangeMv(const PlantedEpisode& episode, double timeSeconds) {
    return episode.extremeMv * episodeShare(episode, timeSeconds);
}

record::StEpisode episodeMarks(const PlantedEpisode& episode, double samplesPerSecond) {
    // The fraction of full size at which the change is 0.05 mV: 0.25 for an extreme of -0.2 mV.
    // The extreme must not be zero, and its size should be at least the mark; planned ones start
    // at 0.15 mV.
    const double markShare = episodeMarkMv / std::abs(episode.extremeMv);
    const double onsetSeconds =
        episode.startSeconds + episode.rampInSeconds * stepReaching(markShare);
    const double outStart = episode.startSeconds + episode.rampInSeconds + episode.plateauSeconds;
    // The ramp out follows one minus the step, so it is down to markShare where the step reaches
    // the rest: 0.75 in the same example.
    const double endSeconds = outStart + episode.rampOutSeconds * stepReaching(1.0 - markShare);
    const double extremeSeconds =
        episode.startSeconds + episode.rampInSeconds + episode.plateauSeconds / 2;
    record::StEpisode marks;
    marks.signal = episode.signal;
    marks.direction =
        episode.extremeMv < 0 ? record::StDirection::depression : record::StDirection::elevation;
    marks.onsetSample = std::llround(onsetSeconds * samplesPerSecond);
    marks.endSample = std::llround(endSeconds * samplesPerSecond);
    marks.extremeSample = std::llround(extremeSeconds * samplesPerSecond);
    marks.extremeMicrovolts = static_cast<int>(std::lround(episode.extremeMv * 1000.0));
    return marks;
}

}  // namespace ecgsynth::ambulatory
