// Rendering of the beats into samples, with wander and noise added last.
#include "ecgsynth/demo/synthesis.h"

#include <algorithm>
#include <cmath>

#include "ecgsynth/demo/demoLayout.h"
#include "ecgsynth/randomSource.h"

namespace ecgsynth {
namespace {

// Wander slow enough that it barely moves between the PR segment and the ST
// segment of one beat.
constexpr double wanderKnotSeconds = 8.0;

// Both ends are inclusive; the loops and comparisons in addBeatWaves count on that.
struct SampleSpan {
    std::int64_t first;
    std::int64_t last;
};

// Rounds the start down and the end up, so that no sample inside the waves is cut off. At an RR
// interval of 0.8 s the span of -0.215 s to 0.390 s is -77.4 to 140.4 samples, which becomes -78
// to 141 around the R peak.
SampleSpan beatSamples(const Beat& beat) {
    const WaveSpan span = beatSpanSeconds(beat.shapeRrSeconds);
    return {beat.rSample +
                static_cast<std::int64_t>(std::floor(span.startSeconds * samplesPerSecond)),
            beat.rSample +
                static_cast<std::int64_t>(std::ceil(span.endSeconds * samplesPerSecond))};
}

}  // namespace

std::size_t addBeatWaves(const std::vector<Beat>& beats, std::size_t firstBeat,
                         const LeadShape& lead, std::int64_t firstSample, std::vector<double>& mv) {
    // For an empty block this is firstSample - 1, so the sample loop below never runs.
    const std::int64_t lastSample = firstSample + static_cast<std::int64_t>(mv.size()) - 1;
    // A beat's span starts a fixed time before its R peak, so the starts come
    // in beat order; the ends need not, hence the skip below.
    while (firstBeat < beats.size() && beatSamples(beats[firstBeat]).last < firstSample) {
        ++firstBeat;
    }
    for (std::size_t b = firstBeat; b < beats.size(); ++b) {
        const Beat& beat = beats[b];
        const SampleSpan span = beatSamples(beat);
        if (span.first > lastSample) {
            break;
        }
        // A beat that is already over but comes after a longer one gets first > last here, and the
        // loop adds nothing.
        const std::int64_t first = std::max(span.first, firstSample);
        const std::int64_t last = std::min(span.last, lastSample);
        for (std::int64_t sample = first; sample <= last; ++sample) {
            const double seconds = static_cast<double>(sample - beat.rSample) / samplesPerSecond;
            // Added rather than assigned, because the spans of neighbouring beats may share
            // samples.
            mv[static_cast<std::size_t>(sample - firstSample)] +=
                beatValueMv(lead, seconds, beat.shapeRrSeconds, beat.stMv, beat.amplitudeScale);
        }
    }
    return firstBeat;
}

// 0 mV gives 1024 and 1.2 mV gives 240 + 1024 = 1264. Clamping comes before the narrowing to int:
// -6 mV gives -176, which is held at 0.
int toAdc(double mv) {
    const long units = std::lround(mv * adcGainPerMv) + adcZero;
    return static_cast<int>(std::clamp<long>(units, adcMin, adcMax));
}

DemoStream startDemoStream(const SynthOptions& options) {
    DemoStream stream;
    stream.options = options;
    stream.beats = planBeats(options);
    const double durationSeconds = static_cast<double>(options.lengthSamples) / samplesPerSecond;
    for (std::size_t signal = 0; signal < demoSignalCount; ++signal) {
        const auto channel = static_cast<std::uint32_t>(signal);
        // Needed only here: the wander curve is drawn for the whole duration at once and later
        // looked up by time, whereas the noise generator is kept in the stream and advances with
        // the samples.
        std::mt19937_64 wanderGenerator =
            makeGenerator(options.seed, RandomStream::wander, channel);
        stream.wander.push_back(
            makeSmoothCurve(wanderGenerator, wanderKnotSeconds, durationSeconds));
        stream.noise.push_back(makeGenerator(options.seed, RandomStream::noise, channel));
        stream.firstBeat.push_back(0);
    }
    return stream;
}

// Blocks must be taken in order from one stream, since each call moves on the noise generators,
// the first beats and nextSample. Once the record is used up, the result still has one vector per
// signal, each empty.
std::vector<std::vector<int>> nextDemoBlock(DemoStream& stream, std::int64_t count) {
    const std::int64_t first = stream.nextSample;
    count = std::max<std::int64_t>(0, std::min(count, stream.options.lengthSamples - first));
    std::vector<std::vector<int>> block;
    for (std::size_t signal = 0; signal < demoSignalCount; ++signal) {
        std::vector<double> mv(static_cast<std::size_t>(count), 0.0);
        stream.firstBeat[signal] = addBeatWaves(stream.beats, stream.firstBeat[signal],
                                                demoSignals[signal].shape, first, mv);
        std::vector<int> adc;
        adc.reserve(mv.size());
        for (std::size_t k = 0; k < mv.size(); ++k) {
            // Time runs from the start of the record, not of the block, so the wander carries on
            // smoothly across block borders.
            const double seconds =
                static_cast<double>(first + static_cast<std::int64_t>(k)) / samplesPerSecond;
            const double value =
                mv[k] + stream.options.wanderMv * curveValue(stream.wander[signal], seconds) +
                stream.options.noiseMv * standardNormal(stream.noise[signal]);
            adc.push_back(toAdc(value));
        }
        block.push_back(std::move(adc));
    }
    stream.nextSample = first + count;
    return block;
}

}  // namespace ecgsynth
