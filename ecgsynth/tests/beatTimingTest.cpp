// Where the beats fall, judged as a reader of the record would: beats at the
// chosen heart rate minute after minute, a rate that drifts by up to 7 % but
// never jumps, every beat wholly inside the record, and the default episodes
// on the beats the manual names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ecgsynth/demo/beatTiming.h"
#include "ecgsynth/demo/waveModel.h"

namespace ecgsynth {
namespace {

constexpr auto samplesPerMinute = static_cast<std::int64_t>(60 * samplesPerSecond);
constexpr double largestRateDrift = 0.07;  // the manual's "by up to 7 %"

// Beats whose R peak falls in each whole minute of the record.
std::vector<int> beatsPerMinute(const std::vector<Beat>& beats, std::int64_t lengthSamples) {
    std::vector<int> counts(static_cast<std::size_t>(lengthSamples / samplesPerMinute), 0);
    for (const Beat& beat : beats) {
        const auto minute = static_cast<std::size_t>(beat.rSample / samplesPerMinute);
        if (minute < counts.size()) ++counts[minute];
    }
    return counts;
}

TEST(BeatTiming, BeatsFollowTheHeartRateMinuteAfterMinute) {
    for (const double rate : {minHeartRateBpm, 75.0, maxHeartRateBpm}) {
        for (const std::uint64_t seed : {1, 2, 3}) {
            SCOPED_TRACE("rate " + std::to_string(rate) + ", seed " + std::to_string(seed));
            SynthOptions options;  // 30 minutes
            options.heartRateBpm = rate;
            options.seed = seed;
            const std::vector<Beat> beats = planBeats(options);
            const double minutes = static_cast<double>(options.lengthSamples) / samplesPerMinute;
            EXPECT_NEAR(static_cast<double>(beats.size()), rate * minutes, 0.01 * rate * minutes);
            // A beat more or less where a minute's edge cuts an interval.
            for (const int count : beatsPerMinute(beats, options.lengthSamples))
                ASSERT_NEAR(count, rate, largestRateDrift * rate + 1);
        }
    }
}

TEST(BeatTiming, TheRateDriftsWithinSevenPercentAndNeverJumps) {
    for (const double rate : {minHeartRateBpm, 75.0, maxHeartRateBpm}) {
        SCOPED_TRACE("rate " + std::to_string(rate));
        SynthOptions options;
        options.heartRateBpm = rate;
        const std::vector<Beat> beats = planBeats(options);
        ASSERT_GT(beats.size(), 100u);
        const double meanRrSamples = 60.0 / rate * samplesPerSecond;
        std::int64_t shortest = beats[1].rrSamples;
        std::int64_t longest = beats[1].rrSamples;
        for (std::size_t i = 1; i < beats.size(); ++i) {
            const std::int64_t rr = beats[i].rSample - beats[i - 1].rSample;
            ASSERT_EQ(beats[i].rrSamples, rr) << "the interval the beat file gives, beat " << i + 1;
            // The instantaneous rate within 7 % of the mean, give or take a
            // sample of rounding.
            ASSERT_GE(rr, meanRrSamples / (1 + largestRateDrift) - 1) << "beat " << i + 1;
            ASSERT_LE(rr, meanRrSamples / (1 - largestRateDrift) + 1) << "beat " << i + 1;
            // No step like an early beat's: neighbouring intervals differ by
            // less than 5 % (an early beat comes 20 % or more too soon).
            if (i > 1) {
                ASSERT_LT(std::abs(rr - beats[i - 1].rrSamples), 0.05 * meanRrSamples) << i + 1;
            }
            shortest = std::min(shortest, rr);
            longest = std::max(longest, rr);
        }
        EXPECT_GT(static_cast<double>(longest - shortest), 0.05 * meanRrSamples)
            << "the rate should drift";
    }
}

// The manual's example: the demo record, 30 minutes at 75 a minute, holds
// 2245 beats; the first R peak lies at 0.35 s, sample 126, with no interval
// before it.
TEST(BeatTiming, TheDemoRecordHasTheBeatsTheManualShows) {
    const std::vector<Beat> beats = planBeats(SynthOptions{});
    ASSERT_EQ(beats.size(), 2245u);
    EXPECT_EQ(beats.front().rSample, 126);
    EXPECT_EQ(beats.front().rrSamples, 0);
    for (std::size_t i = 0; i < beats.size(); ++i)
        ASSERT_EQ(beats[i].number, static_cast<std::int64_t>(i) + 1);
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

// The default episodes, as the manual and the help list them: beats 11-20 at
// +0.15 mV, 31-40 at +0.3, 51-60 at -0.2, 71-80 at +0.5; the other beats that
// the screener reads are flat. Whatever the rate, they are the same beats.
TEST(BeatTiming, DefaultEpisodesLieOnTheBeatsTheManualNames) {
    const auto plantedOnBeat = [](std::int64_t number) {
        if (number >= 11 && number <= 20) return 0.15;
        if (number >= 31 && number <= 40) return 0.3;
        if (number >= 51 && number <= 60) return -0.2;
        if (number >= 71 && number <= 80) return 0.5;
        return 0.0;
    };
    for (const double rate : {minHeartRateBpm, 75.0, maxHeartRateBpm}) {
        SCOPED_TRACE("rate " + std::to_string(rate));
        SynthOptions options;
        options.heartRateBpm = rate;
        const std::vector<Beat> beats = planBeats(options);
        ASSERT_GE(beats.size(), 100u);
        for (const Beat& beat : beats) {
            const double planted = beat.number <= 100 ? plantedOnBeat(beat.number) : 0.0;
            ASSERT_EQ(beat.stMv, planted) << "beat " << beat.number;
        }
    }
}

}  // namespace
}  // namespace ecgsynth
