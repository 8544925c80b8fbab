// The digitised record: deterministic from its seed, each stream independent
// of the others, and ST levels that a single-sample reading recovers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ecgsynth/synthesis.h"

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

TEST(Synthesis, WithoutNoiseOrWanderTheSamplesAreTheRoundedWaves) {
    SynthOptions options = shortOptions();
    options.noiseMv = 0;
    options.wanderMv = 0;
    const SynthRecord record = synthesize(options);
    for (std::size_t signal = 0; signal < demoSignalCount; ++signal) {
        const std::vector<double> mv = cleanSignalMv(record.beats, demoSignals[signal].shape, options.lengthSamples);
        ASSERT_EQ(record.adcSamples[signal].size(), mv.size());
        for (std::size_t k = 0; k < mv.size(); ++k) {
            ASSERT_EQ(record.adcSamples[signal][k], toAdc(mv[k])) << k;
        }
    }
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
            const auto at = [&](std::int64_t offset) { return adc[static_cast<std::size_t>(beat.rSample + offset)]; };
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
