// Sample by sample in time order, every signal at each sample, so that the
// generators are drawn in the same order whatever the block size.
#include "ecgsynth/ambulatory/ambulatoryStream.h"

#include <algorithm>
#include <cmath>

#include "ecgsynth/randomSource.h"
#include "ecgsynth/smoothCurve.h"

namespace ecgsynth::ambulatory {
namespace {

// Turns a planned record into samples, one block per call, with everything that must survive
// between calls kept in the stream. startStream makes the plan and seeds the generators; nextBlock
// then adds the beats' waves, copies them off as the waves alone, and walks the samples once,
// adding breathing, drift and motion to the clean signal and noise to the converter values. Blocks
// join without gaps because a block starts at the stream's nextSample and moves it on by the
// number of samples made.
constexpr double minBreathsPerSecond = 0.15;
constexpr double maxBreathsPerSecond = 0.40;
constexpr double muscleRampSeconds = 0.3;
constexpr double halfRoot = 0.70710678118654752;  // the square root of 1/2

// A breath as two parabolic half waves, 4u(1 - u) up and down: close to a
// sine, with value and slope continuous, and no sine to compute.
double breathShape(double phase) {
    // Only the fraction of the phase counts, so the caller may let it grow. A phase of 0.25 gives
    // u = 0.5 and the peak 1; 0.75 gives u = 0.5 in the second half and the trough -1.
    const double within = phase - std::floor(phase);
    const double u = within < 0.5 ? 2.0 * within : 2.0 * within - 1.0;
    const double half = 4.0 * u * (1.0 - u);
    return within < 0.5 ? half : -half;
}

// Both ends belong to the span.
struct SampleSpan {
    std::int64_t first;
    std::int64_t last;
};

// Start rounded down and end rounded up, so that the span covers the whole extent. A start before
// the onset is negative and needs the floor: -10.5 samples becomes -11, where the cast alone would
// give -10 and lose a sample.
SampleSpan beatSamples(const AmbulatoryBeat& beat) {
    const BeatExtent extent = beatExtent(beat);
    return {beat.onsetSample +
                static_cast<std::int64_t>(std::floor(extent.startSeconds * samplesPerSecond)),
            beat.onsetSample +
                static_cast<std::int64_t>(std::ceil(extent.endSeconds * samplesPerSecond))};
}

// Adds the beats' waves to both signals' clean values, beat after beat.
void addBeats(AmbulatoryStream& stream, AmbulatoryBlock& block, std::int64_t count) {
    const std::vector<AmbulatoryBeat>& beats = stream.plan.beats;
    const std::int64_t lastSample = block.firstSample + count - 1;
    // The spans start at most a fixed time before the onset, so they come
    // nearly in beat order; ends may not, hence the check inside.
    while (stream.firstBeat < beats.size() &&
           beatSamples(beats[stream.firstBeat]).last < block.firstSample) {
        // A beat passed here is not looked at again, which holds because blocks only move forward.
        ++stream.firstBeat;
    }
    for (std::size_t b = stream.firstBeat; b < beats.size(); ++b) {
        const AmbulatoryBeat& beat = beats[b];
        const SampleSpan span = beatSamples(beat);
        if (span.first > lastSample + static_cast<std::int64_t>(samplesPerSecond)) {
            break;  // a second past the block's end: no later beat can reach into it
        }
        // Cut to the block: a beat wholly outside it gets first > last and adds nothing. One that
        // straddles a border is added in parts, and the parts meet because time is counted from
        // the onset, not from the block.
        const std::int64_t first = std::max(span.first, block.firstSample);
        const std::int64_t last = std::min(span.last, lastSample);
        for (std::int64_t sample = first; sample <= last; ++sample) {
            const double seconds =
                static_cast<double>(sample - beat.onsetSample) / samplesPerSecond;
            const auto k = static_cast<std::size_t>(sample - block.firstSample);
            for (std::size_t signal = 0; signal < signalCount; ++signal) {
                block.cleanMv[signal][k] +=
                    beatWavesMv(stream.plan.leads[signal], beat, static_cast<int>(signal), seconds);
            }
        }
    }
}

}  // namespace

// The offset is added after rounding, so halves round away from 0 mV rather than away from unit 0.
// The clamp works on the long, before the narrowing to int.
int toAdc(double mv) {
    const long units = std::lround(mv * adcGainPerMv) + adcZero;
    return static_cast<int>(std::clamp<long>(units, adcMin, adcMax));
}

AmbulatoryStream startStream(const SynthOptions& options, const Parts& parts) {
    AmbulatoryStream stream;
    stream.plan = planRecord(options, parts);
    stream.noiseMv = options.noiseMv;
    for (std::size_t signal = 0; signal < signalCount; ++signal) {
        // One generator for each signal, so a signal's background noise does not depend on the
        // draws for another; the muscle generator below is shared and drawn signal after signal.
        stream.noise[signal] =
            makeGenerator(options.seed, RandomStream::noise, static_cast<std::uint32_t>(signal));
    }
    stream.muscle = makeGenerator(options.seed, RandomStream::muscle);
    return stream;
}

AmbulatoryBlock nextBlock(AmbulatoryStream& stream, std::int64_t count) {
    const AmbulatoryPlan& plan = stream.plan;
    const Baseline& baseline = plan.baseline;
    AmbulatoryBlock block;
    block.firstSample = stream.nextSample;
    // With 100 samples left, a request for 256 gives 100. At the record's end, or for a negative
    // count, the block is empty and the stream stays where it is.
    count = std::max<std::int64_t>(0, std::min(count, plan.lengthSamples - block.firstSample));
    for (std::vector<double>& clean : block.cleanMv) {
        clean.assign(static_cast<std::size_t>(count), 0.0);
    }
    block.adc.assign(signalCount, std::vector<int>(static_cast<std::size_t>(count), 0));
    addBeats(stream, block, count);
    // Must stand between addBeats and the loop below, which adds the baseline to cleanMv in place.
    for (std::size_t signal = 0; signal < signalCount; ++signal)
        block.wavesMv[signal] = block.cleanMv[signal];

    const double muscleRampSamples = muscleRampSeconds * samplesPerSecond;
    for (std::int64_t k = 0; k < count; ++k) {
        const std::int64_t sample = block.firstSample + k;
        const double seconds = static_cast<double>(sample) / samplesPerSecond;
        // The clamp bounds the varied rate, not the mean: a mean of 0.39 with a curve value of 1
        // gives 0.468, held at 0.40.
        const double rate =
            std::clamp(baseline.breathsPerSecond *
                           (1.0 + 0.2 * curveValue(baseline.breathingRate, seconds)),
                       minBreathsPerSecond, maxBreathsPerSecond);
        const double breath = breathShape(stream.breathingPhase) *
                              (0.75 + 0.25 * curveValue(baseline.breathingDepth, seconds));
        // Summed step by step instead of computed as rate times time, so that a change of rate
        // bends the breath without a jump.
        stream.breathingPhase += rate / samplesPerSecond;
        // Takes in the steps due by this sample, several if they coincide. The index only moves
        // forward, so the steps must be sorted by sample.
        while (stream.nextMotionStep < plan.motionSteps.size() &&
               plan.motionSteps[stream.nextMotionStep].sample <= sample) {
            for (std::size_t signal = 0; signal < signalCount; ++signal) {
                stream.motionMv[signal] += plan.motionSteps[stream.nextMotionStep].stepMv[signal];
            }
            ++stream.nextMotionStep;
        }
        // Only the first unfinished burst is looked at, so bursts must come in time order and not
        // overlap.
        while (stream.firstBurst < plan.muscleBursts.size() &&
               plan.muscleBursts[stream.firstBurst].lastSample < sample) {
            ++stream.firstBurst;
        }
        const MuscleBurst* burst = nullptr;
        double swell = 0.0;
        if (stream.firstBurst < plan.muscleBursts.size() &&
            plan.muscleBursts[stream.firstBurst].firstSample <= sample) {
            burst = &plan.muscleBursts[stream.firstBurst];
            // Distance to the nearer edge, so a burst fades out as it fades in: the ratio is 0 at
            // its first and last sample and 1 at 0.3 s inside.
            const auto fromEdge = static_cast<double>(
                std::min(sample - burst->firstSample, burst->lastSample - sample));
            swell = smoothStep(fromEdge / muscleRampSamples);
        }
        for (std::size_t signal = 0; signal < signalCount; ++signal) {
            double& clean = block.cleanMv[signal][static_cast<std::size_t>(k)];
            clean += baseline.breathingMv[signal] * breath +
                     baseline.driftMv[signal] * curveValue(baseline.drift[signal], seconds) +
                     stream.motionMv[signal];
            // Two neighbouring draws, summed and scaled back to the same
            // deviation: noise as band-limited as a recorder's.
            const double white = quickNormal(stream.noise[signal]);
            double noise = stream.noiseMv * (white + stream.lastWhite[signal]) * halfRoot;
            // Kept in the stream, so that a block's first sample pairs with the last draw of the
            // block before.
            stream.lastWhite[signal] = white;
            if (burst) {
                // Drawn only inside a burst, and from a generator of its own, so bursts leave the
                // background noise unchanged.
                noise += swell * burst->sdMv[signal] * quickNormal(stream.muscle);
            }
            block.adc[signal][static_cast<std::size_t>(k)] = toAdc(clean + noise);
        }
        if (stream.nextMotionStep > 0) {
            // Decay comes after the sample is made, so a step shows at full height first: 1 mV
            // with a factor of 0.99 gives 1, 0.99, 0.9801. What is left of earlier steps fades at
            // the latest step's factor too.
            const double kept = plan.motionSteps[stream.nextMotionStep - 1].keptPerSample;
            for (double& motion : stream.motionMv) {
                motion *= kept;
            }
        }
    }
    stream.nextSample = block.firstSample + count;
    return block;
}

}  // namespace ecgsynth::ambulatory
