// Beat placement: a rate that drifts within its bounds, beats wholly inside
// the record, and the default episodes where the screener looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "ecgsynth/beatTiming.h"
#include "ecgsynth/waveModel.h"

namespace ecgsynth {
namespace {

TEST(BeatTiming, RateDriftsSlowlyAroundTheMeanWithinItsBounds) {
    for (const double rate : {minHeartRateBpm, 75.0, maxHeartRateBpm}) {
        SCOPED_TRACE("rate " + std::to_string(rate));
        SynthOptions options;
        options.heartRateBpm = rate;
        const std::vector<Beat> beats = planBeats(options);
        const double meanRrSamples = 60.0 / rate * samplesPerSecond;
        const double swing = slowRateSwing + quickRateSwing;
        double shortest = meanRrSamples * 2;
        double longest = 0;
        double total = 0;
        ASSERT_GT(beats.size(), 100u);
        EXPECT_EQ(beats.front().rrSamples, 0);
        for (std::size_t i = 1; i < beats.size(); ++i) {
            const auto rr = static_cast<double>(beats[i].rrSamples);
            ASSERT_EQ(beats[i].number, static_cast<std::int64_t>(i) + 1);
            ASSERT_EQ(beats[i].rrSamples, beats[i].rSample - beats[i - 1].rSample);
            // One sample of rounding either way.
            ASSERT_GE(rr, meanRrSamples / (1 + swing) - 1);
            ASSERT_LE(rr, meanRrSamples / (1 - swing) + 1);
            // Slowly: the interval changes by less than 3 % a second (the two
            // swings' steepest slopes together), plus rounding.
            const double steepestChange = 0.03 * rr * rr / samplesPerSecond + 2;
            ASSERT_TRUE(i == 1 || std::abs(beats[i].rrSamples - beats[i - 1].rrSamples) <= steepestChange) << i;
            shortest = std::min(shortest, rr);
            longest = std::max(longest, rr);
            total += rr;
        }
        const double averageRr = total / static_cast<double>(beats.size() - 1);
        EXPECT_NEAR(averageRr, meanRrSamples, 0.02 * meanRrSamples);
        EXPECT_GT(longest - shortest, 0.03 * meanRrSamples) << "the rate should vary";
    }
}

TEST(BeatTiming, EveryBeatLiesWhollyInsideTheRecord) {
    SynthOptions options;
    options.lengthSamples = 3600;
    const std::vector<Beat> beats = planBeats(options);
    ASSERT_FALSE(beats.empty());
    for (const Beat& beat : beats) {
        const WaveSpan span = beatSpanSeconds(beat.shapeRrSeconds);
        EXPECT_GE(static_cast<double>(beat.rSample) + span.startSeconds * samplesPerSecond, 0.0);
        EXPECT_LT(static_cast<double>(beat.rSample) + span.endSeconds * samplesPerSecond,
                  static_cast<double>(options.lengthSamples));
    }
    // The first beat's R peak is at sample 126 and its T wave ends 0.39 s
    // (141 samples) later, at sample 267.
    options.lengthSamples = 268;
    EXPECT_EQ(planBeats(options).size(), 1u);
    options.lengthSamples = 267;
    EXPECT_TRUE(planBeats(options).empty());
}

TEST(BeatTiming, DefaultEpisodesAllLieInTheFirstHundredBeats) {
    for (const double rate : {minHeartRateBpm, 75.0, maxHeartRateBpm}) {
        SCOPED_TRACE("rate " + std::to_string(rate));
        SynthOptions options;
        options.heartRateBpm = rate;
        const std::vector<Beat> beats = planBeats(options);
        ASSERT_GE(beats.size(), 100u);
        std::set<double> levels;
        for (std::size_t i = 0; i < 100; ++i) {
            levels.insert(beats[i].stMv);
        }
        EXPECT_EQ(levels, (std::set<double>{-0.2, 0.0, 0.15, 0.3, 0.5}));
        for (std::size_t i = 0; i < beats.size(); ++i) {
            EXPECT_EQ(beats[i].stMv, plantedStMv(options.episodes, beats[i].number));
        }
    }
}

}  // namespace
}  // namespace ecgsynth
