// The digitised record: deterministic from its seed, each stream independent
// of the others, and ST levels that a single-sample reading recovers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ecgsynth/tests/wholeDemoRecord.h"

namespace ecgsynth {
namespace {

SynthOptions shortOptions() {
    SynthOptions options;
    options.lengthSamples = 100 * 360;  // a little over the 100 beats the screener reads
    return options;
}

TEST(Synthesis, SameOptionsGiveTheSameSamplesAndTheSeedChangesThem) {
    const SynthRecord first = synthesize(shortOptions());
    const SynthRecord again = synthesize(shortOptions());
    ASSERT_EQ(first.adcSamples.size(), demoSignalCount);
    EXPECT_EQ(first.adcSamples, again.adcSamples);

    SynthOptions otherSeed = shortOptions();
    otherSeed.seed = 2;
    const SynthRecord other = synthesize(otherSeed);
    EXPECT_NE(other.adcSamples[0], first.adcSamples[0]);
    EXPECT_NE(other.adcSamples[1], first.adcSamples[1]);
    EXPECT_NE(other.beats.back().rSample, first.beats.back().rSample);
}

TEST(Synthesis, NoiseAndWanderLeaveTheRhythmAlone) {
    const SynthRecord plain = synthesize(shortOptions());
    SynthOptions rough = shortOptions();
    rough.noiseMv = 0.05;
    rough.wanderMv = 0.3;
    const SynthRecord noisy = synthesize(rough);
    ASSERT_EQ(noisy.beats.size(), plain.beats.size());
    for (std::size_t i = 0; i < plain.beats.size(); ++i) {
        EXPECT_EQ(noisy.beats[i].rSample, plain.beats[i].rSample);
        EXPECT_EQ(noisy.beats[i].amplitudeScale, plain.beats[i].amplitudeScale);
    }
    EXPECT_NE(noisy.adcSamples[0], plain.adcSamples[0]);
}

// Samples of signal 0 at offsets from each beat's R peak (360 per second).
constexpr std::int64_t qrsEndSample = 12;         // 33 ms: the QRS complex is over
constexpr std::int64_t earliestTWaveSample = 41;  // 115 ms: no T wave starts before
constexpr std::int64_t prSegmentFirst = -41;      // 115 ms before: the P wave is over
constexpr std::int64_t prSegmentLast = -15;       // 42 ms before: the Q wave is still to come

int sampleAt(const std::vector<int>& adc, const Beat& beat, std::int64_t offset) {
    return adc[static_cast<std::size_t>(beat.rSample + offset)];
}

// The first sample after the QRS complex that leaves the beat's ST level.
std::int64_t tWaveStart(const std::vector<int>& adc, const Beat& beat) {
    const int level = sampleAt(adc, beat, qrsEndSample);
    std::int64_t offset = qrsEndSample;
    while (sampleAt(adc, beat, offset) == level) ++offset;
    return offset;
}

// What a reader of the clean record sees: the PR segment exactly on the
// baseline in both signals, and signal 0 exactly at the planted ST level from
// the end of the QRS complex until at least 115 ms after the R peak, where the
// J and ST points of every heart rate up to 150 fall; the T wave starts
// earlier at faster rates.
TEST(Synthesis, WithoutNoiseOrWanderTheStSegmentLiesAtThePlantedLevel) {
    std::int64_t slowerRateEarliestTWave = 0;
    for (const double rate : {minHeartRateBpm, 75.0, maxHeartRateBpm}) {
        SCOPED_TRACE("rate " + std::to_string(rate));
        SynthOptions options;
        options.lengthSamples = 4 * 60 * 360;  // the 100 beats a screener reads, at any rate
        options.heartRateBpm = rate;
        options.noiseMv = 0;
        options.wanderMv = 0;
        const SynthRecord record = synthesize(options);
        ASSERT_GE(record.beats.size(), 100u);
        std::int64_t earliestTWave = 0;
        std::int64_t latestTWave = 0;
        for (const Beat& beat : record.beats) {
            SCOPED_TRACE("beat " + std::to_string(beat.number));
            for (std::size_t signal = 0; signal < demoSignalCount; ++signal)
                for (std::int64_t k = prSegmentFirst; k <= prSegmentLast; ++k)
                    ASSERT_EQ(sampleAt(record.adcSamples[signal], beat, k), adcZero)
                        << "signal " << signal << ", R" << k;
            const int planted = adcZero + static_cast<int>(std::lround(beat.stMv * adcGainPerMv));
            for (std::int64_t k = qrsEndSample; k <= earliestTWaveSample; ++k)
                ASSERT_EQ(sampleAt(record.adcSamples[0], beat, k), planted) << "R+" << k;
            const std::int64_t start = tWaveStart(record.adcSamples[0], beat);
            earliestTWave = beat.number == 1 ? start : std::min(earliestTWave, start);
            latestTWave = std::max(latestTWave, start);
        }
        if (slowerRateEarliestTWave > 0) {
            EXPECT_LT(latestTWave, slowerRateEarliestTWave);
        }
        slowerRateEarliestTWave = earliestTWave;
    }
}

// The wander moves the baseline by at most 0.04 mV, 8 converter units, and a
// larger --wander moves it further.
TEST(Synthesis, TheBaselineWandersNoFurtherThanItsLargestExcursion) {
    const auto largestPrSegmentShift = [](double wanderMv) {
        SynthOptions options = shortOptions();
        options.noiseMv = 0;
        options.wanderMv = wanderMv;
        const SynthRecord record = synthesize(options);
        int largest = 0;
        for (const Beat& beat : record.beats)
            for (std::int64_t k = prSegmentFirst; k <= prSegmentLast; ++k)
                largest =
                    std::max(largest, std::abs(sampleAt(record.adcSamples[0], beat, k) - adcZero));
        return largest;
    };
    const int defaultShift = largestPrSegmentShift(defaultWanderMv);
    EXPECT_LE(defaultShift, 8 + 1);  // and a unit of rounding
    EXPECT_GT(defaultShift, 0) << "the baseline should wander";
    EXPECT_GT(largestPrSegmentShift(0.3), 8 + 1);
}

TEST(Synthesis, ToAdcRoundsToTheNearestUnitInsideTheConverterRange) {
    const struct {
        const char* name;
        double mv;
        int adc;
    } cases[] = {
        {"zero is the baseline", 0.0, 1024},
        {"one millivolt is the gain", 1.0, 1224},
        {"negative", -0.2, 984},
        {"rounds down below half a unit", 0.00249, 1024},
        {"rounds up above half a unit", 0.00251, 1025},
        {"rounds down below minus half a unit", -0.00251, 1023},
        {"top of the range", 5.115, 2047},
        {"held at the top", 9.0, 2047},
        {"bottom of the range", -5.12, 0},
        {"held at the bottom", -9.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toAdc(c.mv), c.adc);
    }
}

// A screener reads one sample at each of its J and ST points, 39 to 69 ms
// after the R peak, and the median of the PR segment 96 to 64 ms before it.
// With the default noise and wander every such sample must lie within two
// converter units (0.01 mV) of the planted level, for any seed.
TEST(Synthesis, DefaultNoiseKeepsSingleSamplesWithinTwoUnitsOfThePlantedLevel) {
    constexpr int allowedUnits = 2;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SynthOptions options = shortOptions();
        options.seed = seed;
        const SynthRecord record = synthesize(options);
        const std::vector<int>& adc = record.adcSamples[0];
        for (const Beat& beat : record.beats) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", beat " + std::to_string(beat.number));
            const auto at = [&](std::int64_t offset) {
                return adc[static_cast<std::size_t>(beat.rSample + offset)];
            };
            std::vector<int> prSegment;
            for (std::int64_t k = -35; k <= -23; ++k) {
                prSegment.push_back(at(k));
            }
            std::nth_element(prSegment.begin(), prSegment.begin() + 6, prSegment.end());
            const int isoline = prSegment[6];
            const int planted = static_cast<int>(std::lround(beat.stMv * adcGainPerMv));
            for (std::int64_t k = 14; k <= 25; ++k) {
                ASSERT_LE(std::abs(at(k) - isoline - planted), allowedUnits) << "sample R+" << k;
            }
        }
    }
}

}  // namespace
}  // namespace ecgsynth
