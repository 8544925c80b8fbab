// The meter over a record of beats of known geometry, written to a temporary
// folder and read back through the record library, beat after beat as stlog
// hands them over.
#include "stmeasure/adaptiveMeter.h"

#include "record/annotation.h"
#include "record/signalReader.h"
#include "stmeasure/tests/syntheticBeat.h"
#include "stmeasure/tests/testRecord.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <random>
#include <vector>

namespace stmeasure {
namespace {

using testing::BeatGeometry;

constexpr double samplesPerSecond = 250;
constexpr double rrSeconds = 0.8;

struct PlannedBeat {
    BeatGeometry geometry;
    std::int64_t annotation = 0;
    double burstMillivolts = 0;  // the standard deviation of muscle noise over the beat
};

// One lead holding the beats, a little noise on it; the record is fix in folder.
record::SignalReader writeRecord(const testsupport::TempDir& folder,
                                 std::vector<PlannedBeat>& beats) {
    const auto length = static_cast<std::int64_t>((static_cast<double>(beats.size()) + 1) *
                                                  rrSeconds * samplesPerSecond);
    std::vector<double> millivolts(static_cast<std::size_t>(length), 0.0);
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0, 0.005);
    std::normal_distribution<double> burst(0, 1);
    for (std::size_t i = 0; i < beats.size(); ++i) {
        const auto onset = static_cast<std::int64_t>(
            std::lround((0.5 + rrSeconds * static_cast<double>(i)) * samplesPerSecond));
        for (std::int64_t k = -100; k < 150; ++k)
            millivolts[static_cast<std::size_t>(onset + k)] +=
                testing::beatMillivolts(beats[i].geometry,
                                        static_cast<double>(k) / samplesPerSecond) +
                beats[i].burstMillivolts * burst(random);
        beats[i].annotation = onset + 2;
    }
    for (double& value : millivolts) value += noise(random);
    testing::writeMillivoltRecord(folder.path().string(), "fix", samplesPerSecond, {millivolts});
    return testing::openTestRecord(folder.path().string(), "fix");
}

std::vector<AdaptiveBeat> measureAll(record::SignalReader& reader,
                                     const std::vector<PlannedBeat>& beats,
                                     const AdaptiveSettings& settings = {}) {
    AdaptiveMeter meter = makeAdaptiveMeter(settings, samplesPerSecond);
    std::vector<AdaptiveBeat> measured;
    for (std::size_t i = 0; i < beats.size(); ++i) {
        const AnnotatedBeat beat{beats[i].annotation, record::annotationCode::normal};
        std::optional<AnnotatedBeat> next;
        if (i + 1 < beats.size())
            next = AnnotatedBeat{beats[i + 1].annotation, record::annotationCode::normal};
        EXPECT_TRUE(addBeat(meter, reader, beat, next, measured));
    }
    finishBeats(meter, measured);
    return measured;
}

// The beats change for good (an electrode moved: the QRS turns over and the
// ST level jumps). The beats before the change are measured on the average
// they built, not on the fresh one that the beats after it start, which
// would give them the new level some beats early.
TEST(AdaptiveMeter, BeatsBeforeAChangeForGoodKeepTheirOwnAverage) {
    constexpr std::size_t before = 40;
    constexpr std::size_t after = 40;
    BeatGeometry old;
    old.stMillivolts = 0.0;
    BeatGeometry changed;
    changed.rMillivolts = -1.0;
    changed.sMillivolts = 0.5;
    changed.stMillivolts = 0.3;
    std::vector<PlannedBeat> beats;
    for (std::size_t i = 0; i < before + after; ++i)
        beats.push_back(PlannedBeat{i < before ? old : changed, 0, 0});
    testsupport::TempDir folder;
    record::SignalReader reader = writeRecord(folder, beats);
    const std::vector<AdaptiveBeat> measured = measureAll(reader, beats);

    ASSERT_EQ(measured.size(), beats.size());
    std::size_t restarts = 0;
    for (std::size_t i = 0; i < measured.size(); ++i) {
        const AdaptiveBeat& beat = measured[i];
        EXPECT_EQ(beat.beat.sample, beats[i].annotation);
        if (beat.entry == AverageEntry::restarted) ++restarts;
        if (!beat.measurement) continue;
        const double want = testing::trueDeviation(i < before ? old : changed, 0.08);
        EXPECT_NEAR(beat.measurement->deviationMillivolts, want, 0.03)
            << "beat " << i << " " << averageEntryName(beat.entry);
    }
    EXPECT_EQ(restarts, 1u);
    // Every beat of the old shape was measured, the last ones included.
    for (std::size_t i = before - 8; i < before; ++i)
        EXPECT_TRUE(measured[i].measurement) << "beat " << i;
}

// Muscle noise over twelve beats in a row: each is an outlier, but they are
// not alike, so they start no average of their own; the beats after the
// burst go on with the average they match, and are measured right.
TEST(AdaptiveMeter, ALongBurstOfNoiseLeavesTheAverageAlone) {
    constexpr std::size_t burstFirst = 30;
    constexpr std::size_t burstEnd = 42;
    BeatGeometry beat;
    beat.stMillivolts = -0.15;
    std::vector<PlannedBeat> beats;
    for (std::size_t i = 0; i < 70; ++i)
        beats.push_back(PlannedBeat{beat, 0, i >= burstFirst && i < burstEnd ? 0.5 : 0.0});
    testsupport::TempDir folder;
    record::SignalReader reader = writeRecord(folder, beats);
    const std::vector<AdaptiveBeat> measured = measureAll(reader, beats);

    ASSERT_EQ(measured.size(), beats.size());
    for (std::size_t i = 0; i < measured.size(); ++i) {
        const AdaptiveBeat& m = measured[i];
        const bool inBurst = i >= burstFirst && i < burstEnd;
        EXPECT_EQ(m.entry, inBurst ? AverageEntry::outlier : AverageEntry::entered) << "beat " << i;
        if (!inBurst && m.measurement) {
            EXPECT_NEAR(m.measurement->deviationMillivolts, testing::trueDeviation(beat, 0.08),
                        0.03)
                << "beat " << i;
        }
    }
}

// The states of the average that the joint bounds take carry its slope's
// noise, which grows here from beat to beat. Worked out anew every few
// states, it follows: the estimate of each state itself moves by some 10 %
// from one state to the next, and the held one differs from it by no more
// on average.
TEST(AdaptiveMeter, TheStatesNoiseFollowsTheAverages) {
    std::vector<PlannedBeat> beats;
    for (std::size_t i = 0; i < 120; ++i)
        beats.push_back(PlannedBeat{BeatGeometry{}, 0, 0.0004 * static_cast<double>(i)});
    testsupport::TempDir folder;
    record::SignalReader reader = writeRecord(folder, beats);
    AdaptiveSettings settings;
    settings.sharesAverages = true;
    const std::vector<AdaptiveBeat> measured = measureAll(reader, beats, settings);

    std::vector<double> held;
    std::vector<double> own;
    for (const AdaptiveBeat& beat : measured) {
        if (!beat.measuredOn) continue;
        held.push_back(beat.measuredOn->geometry.noise);
        own.push_back(slopeNoise(beat.measuredOn->median, samplesPerSecond));
    }
    ASSERT_GT(held.size(), 80u);
    EXPECT_GT(own.back(), 3 * own.front());
    double relative = 0;
    for (std::size_t k = 0; k < held.size(); ++k) relative += std::fabs(held[k] / own[k] - 1);
    EXPECT_LT(relative / static_cast<double>(held.size()), 0.1);
}

// J found on consecutive averages: a move for a beat or two (the QRS's end
// on a slope at the threshold) is not followed, one that lasts is, from the
// third beat on.
TEST(SteadyJPosition, FollowsAMoveThatLastsAndNotAFlip) {
    const std::vector<double> found{10, 10, 10, 16, 10, 10, 10, 16, 16,
                                    10, 10, 10, 16, 16, 16, 16, 16};
    const std::vector<double> expected{10, 10, 10, 10, 10, 10, 10, 10, 10,
                                       10, 10, 10, 10, 10, 16, 16, 16};
    std::deque<double> recent;
    for (std::size_t i = 0; i < found.size(); ++i)
        EXPECT_EQ(steadyJPosition(recent, found[i]), expected[i]) << "beat " << i;
    EXPECT_EQ(recent.size(), steadyJBeats);
}

}  // namespace
}  // namespace stmeasure
