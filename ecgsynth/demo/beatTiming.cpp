// Beat placement from the seeded rhythm and amplitude generators.
#include "ecgsynth/demo/beatTiming.h"

#include <cmath>

#include "ecgsynth/randomSource.h"
#include "ecgsynth/smoothCurve.h"
#include "ecgsynth/demo/waveModel.h"

namespace ecgsynth {
namespace {

// Places R peaks one after another, each interval being the mean one divided by 1 plus a swing
// read from a slow and a quick random curve, until a beat's waves would run past the record.
// Rhythm and amplitude have separate generators, so a change in one leaves the other's draws
// alone.
constexpr double secondsPerMinute = 60.0;
constexpr double slowRateKnotSeconds = 20.0;
constexpr double quickRateKnotSeconds = 3.0;
constexpr double amplitudeKnotSeconds = 4.0;  // about one breath
constexpr double amplitudeSwing = 0.03;

}  // namespace

std::vector<Beat> planBeats(const SynthOptions& options) {
    const double durationSeconds = static_cast<double>(options.lengthSamples) / samplesPerSecond;
    std::mt19937_64 rhythm = makeGenerator(options.seed, RandomStream::rhythm);
    // Both rate curves draw from one generator, so swapping these lines changes the rhythm a seed
    // gives.
    const SmoothCurve slowRate = makeSmoothCurve(rhythm, slowRateKnotSeconds, durationSeconds);
    const SmoothCurve quickRate = makeSmoothCurve(rhythm, quickRateKnotSeconds, durationSeconds);
    std::mt19937_64 amplitudes = makeGenerator(options.seed, RandomStream::amplitude);
    const SmoothCurve amplitude =
        makeSmoothCurve(amplitudes, amplitudeKnotSeconds, durationSeconds);

    const double meanRrSeconds = secondsPerMinute / options.heartRateBpm;
    std::vector<Beat> beats;
    double beatSeconds = firstBeatSeconds;
    while (true) {
        Beat beat;
        beat.number = static_cast<std::int64_t>(beats.size()) + 1;
        // Only the stored position is rounded; beatSeconds stays exact, so rounding errors do not
        // add up.
        beat.rSample = std::llround(beatSeconds * samplesPerSecond);
        if (!beats.empty()) {
            beat.rrSamples = beat.rSample - beats.back().rSample;
            beat.shapeRrSeconds = static_cast<double>(beat.rrSamples) / samplesPerSecond;
        } else {
            beat.shapeRrSeconds = meanRrSeconds;
        }
        const double endSeconds = beatSpanSeconds(beat.shapeRrSeconds).endSeconds;
        const auto endSample =
            beat.rSample + static_cast<std::int64_t>(std::ceil(endSeconds * samplesPerSecond));
        // Tested before the beat is stored, so a record too short for one beat gives an empty
        // list.
        if (endSample >= options.lengthSamples) {
            break;
        }
        beat.stMv = plantedStMv(options.episodes, beat.number);
        beat.amplitudeScale = 1.0 + amplitudeSwing * curveValue(amplitude, beatSeconds);
        beats.push_back(beat);

        const double swing = slowRateSwing * curveValue(slowRate, beatSeconds) +
                             quickRateSwing * curveValue(quickRate, beatSeconds);
        // At 60 beats per minute a swing of 0.05 puts the next beat 1 / 1.05 = 0.952 s later.
        beatSeconds += meanRrSeconds / (1.0 + swing);
    }
    return beats;
}

}  // namespace ecgsynth
