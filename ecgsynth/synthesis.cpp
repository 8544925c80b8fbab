// Rendering of the beats into samples, with wander and noise added last.
#include "ecgsynth/synthesis.h"

#include <algorithm>
#include <cmath>

#include "ecgsynth/demoLayout.h"
#include "ecgsynth/randomSource.h"
#include "ecgsynth/smoothCurve.h"

namespace ecgsynth {
namespace {

// Wander slow enough that it barely moves between the PR segment and the ST
// segment of one beat.
constexpr double wanderKnotSeconds = 8.0;

}  // namespace

std::vector<double> cleanSignalMv(const std::vector<Beat>& beats, const LeadShape& lead,
                                  std::int64_t lengthSamples) {
    std::vector<double> mv(static_cast<std::size_t>(lengthSamples), 0.0);
    for (const Beat& beat : beats) {
        const WaveSpan span = beatSpanSeconds(beat.shapeRrSeconds);
        const auto first = std::max<std::int64_t>(
            0, beat.rSample + static_cast<std::int64_t>(std::floor(span.startSeconds * samplesPerSecond)));
        const auto last = std::min<std::int64_t>(
            lengthSamples - 1,
            beat.rSample + static_cast<std::int64_t>(std::ceil(span.endSeconds * samplesPerSecond)));
        for (std::int64_t sample = first; sample <= last; ++sample) {
            const double seconds = static_cast<double>(sample - beat.rSample) / samplesPerSecond;
            mv[static_cast<std::size_t>(sample)] +=
                beatValueMv(lead, seconds, beat.shapeRrSeconds, beat.stMv, beat.amplitudeScale);
        }
    }
    return mv;
}

int toAdc(double mv) {
    const long units = std::lround(mv * adcGainPerMv) + adcZero;
    return static_cast<int>(std::clamp<long>(units, adcMin, adcMax));
}

SynthRecord synthesize(const SynthOptions& options) {
    SynthRecord record;
    record.beats = planBeats(options);
    const double durationSeconds = static_cast<double>(options.lengthSamples) / samplesPerSecond;
    for (std::size_t signal = 0; signal < demoSignalCount; ++signal) {
        const auto channel = static_cast<std::uint32_t>(signal);
        std::mt19937_64 wanderGenerator = makeGenerator(options.seed, RandomStream::wander, channel);
        const SmoothCurve wander = makeSmoothCurve(wanderGenerator, wanderKnotSeconds, durationSeconds);
        std::mt19937_64 noise = makeGenerator(options.seed, RandomStream::noise, channel);

        const std::vector<double> mv = cleanSignalMv(record.beats, demoSignals[signal].shape, options.lengthSamples);
        std::vector<int> adc;
        adc.reserve(mv.size());
        for (std::size_t sample = 0; sample < mv.size(); ++sample) {
            const double seconds = static_cast<double>(sample) / samplesPerSecond;
            const double value = mv[sample] + options.wanderMv * curveValue(wander, seconds) +
                                 options.noiseMv * standardNormal(noise);
            adc.push_back(toAdc(value));
        }
        record.adcSamples.push_back(std::move(adc));
    }
    return record;
}

}  // namespace ecgsynth
