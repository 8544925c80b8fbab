// The beat's shape: an exactly flat ST segment at the planted level and an
// exactly flat PR segment on the baseline, at every heart rate the tool makes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "ecgsynth/demo/beatTiming.h"
#include "ecgsynth/tests/wholeDemoRecord.h"
#include "ecgsynth/demo/waveModel.h"

namespace ecgsynth {
namespace {

// The screener's J and ST points for heart rates up to 150 lie between 39 and
// 69 ms after the R peak; the segment must hold well beyond both ends.
constexpr double stCheckedFromSeconds = 0.036;
constexpr double stCheckedToSeconds = 0.105;
// The PR segment that the beat file's isoline is taken from.
constexpr double isolineFromSeconds = -0.096;
constexpr double isolineToSeconds = -0.064;
// The shortest RR interval the rhythm can reach: 150 per minute sped up by
// both swings together.
const double shortestRrSeconds = 60.0 / (maxHeartRateBpm * (1.0 + slowRateSwing + quickRateSwing));
const double longestRrSeconds = 60.0 / (minHeartRateBpm * (1.0 - slowRateSwing - quickRateSwing));

constexpr double timeStepSeconds = 0.0005;

TEST(WaveModel, StSegmentIsFlatAtThePlantedLevelAndPrSegmentOnTheBaseline) {
    const double rrCases[] = {shortestRrSeconds, 0.4, 0.6, 0.8, 1.2, 2.0, longestRrSeconds};
    const double levelCases[] = {0.0, 0.15, -0.2, 0.5, 2.0};
    for (const LeadShape& lead : {mliiShape, v5Shape}) {
        for (const double rr : rrCases) {
            for (const double level : levelCases) {
                SCOPED_TRACE("rr " + std::to_string(rr) + " s, level " + std::to_string(level) +
                             " mV");
                for (double t = stCheckedFromSeconds; t <= stCheckedToSeconds;
                     t += timeStepSeconds) {
                    ASSERT_EQ(beatValueMv(lead, t, rr, level, 1.03), lead.stShare * level)
                        << "at " << t;
                }
                for (double t = isolineFromSeconds; t <= isolineToSeconds; t += timeStepSeconds) {
                    ASSERT_EQ(beatValueMv(lead, t, rr, level, 1.03), 0.0) << "at " << t;
                }
            }
        }
    }
}

TEST(WaveModel, WavesStayInsideTheirSpanAndTheQrsEndsBefore40Ms) {
    for (const double rr : {shortestRrSeconds, 0.8, longestRrSeconds}) {
        SCOPED_TRACE("rr " + std::to_string(rr));
        const WaveSpan span = beatSpanSeconds(rr);
        EXPECT_EQ(beatValueMv(mliiShape, span.startSeconds, rr, 0.3, 1.0), 0.0);
        EXPECT_EQ(beatValueMv(mliiShape, span.endSeconds, rr, 0.3, 1.0), 0.0);
        EXPECT_EQ(beatValueMv(mliiShape, span.startSeconds - 0.1, rr, 0.3, 1.0), 0.0);
        EXPECT_EQ(beatValueMv(mliiShape, span.endSeconds + 0.1, rr, 0.3, 1.0), 0.0);
        EXPECT_NE(beatValueMv(mliiShape, span.startSeconds + 0.01, rr, 0.3, 1.0), 0.0);
        EXPECT_NE(beatValueMv(mliiShape, span.endSeconds - 0.01, rr, 0.3, 1.0), 0.0);
        // The T wave ends in time for the next beat's PR segment.
        EXPECT_LT(span.endSeconds, rr + isolineFromSeconds);
        // The T wave has not begun where the checked segment ends.
        EXPECT_EQ(beatValueMv(mliiShape, stCheckedToSeconds, rr, 0.3, 1.0),
                  mliiShape.stShare * 0.3);
    }
    EXPECT_LT(qrsEndSeconds, stCheckedFromSeconds);
    EXPECT_LT(prSegmentStartSeconds, isolineFromSeconds);
    EXPECT_GT(prSegmentEndSeconds, isolineToSeconds);
    // The R peak is the top of the beat.
    EXPECT_EQ(beatValueMv(mliiShape, 0.0, 0.8, 0.5, 1.0), mliiShape.rMv);
    for (double t = -0.3; t < 0.6; t += timeStepSeconds) {
        ASSERT_LE(beatValueMv(mliiShape, t, 0.8, 0.5, 1.0), mliiShape.rMv) << "at " << t;
    }
}

// The same for the rendered signal, where neighbouring beats overlap.
TEST(WaveModel, RenderedBeatsKeepBothSegmentsFlatAtEveryRate) {
    const auto firstStSample =
        static_cast<std::int64_t>(std::ceil(stCheckedFromSeconds * samplesPerSecond));
    const auto lastStSample =
        static_cast<std::int64_t>(std::floor(stCheckedToSeconds * samplesPerSecond));
    const auto firstPrSample =
        static_cast<std::int64_t>(std::floor(isolineFromSeconds * samplesPerSecond));
    const auto lastPrSample =
        static_cast<std::int64_t>(std::ceil(isolineToSeconds * samplesPerSecond));
    for (const double rate : {maxHeartRateBpm, 120.0, 75.0, minHeartRateBpm}) {
        SynthOptions options;
        options.heartRateBpm = rate;
        options.lengthSamples = 5 * 60 * 360;
        options.episodes = *parseEpisodes("2-40:0.5,41-80:-0.2,81-150:2,151-400:0.1");
        const std::vector<Beat> beats = planBeats(options);
        ASSERT_GT(beats.size(), 100u);
        for (std::size_t signal = 0; signal < demoSignalCount; ++signal) {
            const LeadShape& lead = demoSignals[signal].shape;
            const std::vector<double> mv = cleanSignalMv(beats, lead, options.lengthSamples);
            for (const Beat& beat : beats) {
                SCOPED_TRACE("rate " + std::to_string(rate) + ", signal " + std::to_string(signal) +
                             ", beat " + std::to_string(beat.number));
                for (std::int64_t k = firstStSample; k <= lastStSample; ++k) {
                    ASSERT_EQ(mv[static_cast<std::size_t>(beat.rSample + k)],
                              lead.stShare * beat.stMv)
                        << k;
                }
                for (std::int64_t k = firstPrSample; k <= lastPrSample; ++k) {
                    ASSERT_EQ(mv[static_cast<std::size_t>(beat.rSample + k)], 0.0) << k;
                }
            }
        }
    }
}

}  // namespace
}  // namespace ecgsynth
