// The average beat: a median that a single odd beat does not move, and the
// outlier test that keeps ectopic beats out but lets a changing ST in.
#include "stmeasure/averageBeat.h"
#include "stmeasure/tests/syntheticBeat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>

namespace stmeasure {
namespace {

using testing::BeatGeometry;

constexpr double samplesPerSecond = 250;
constexpr std::size_t onsetIndex = 80;
constexpr std::size_t beatLength = 200;
// The QRS, as the meter compares it: 80 ms before to 100 ms after its steepest point.
constexpr std::size_t qrsFirst = onsetIndex - 15;
constexpr std::size_t qrsEnd = onsetIndex + 35;

BeatShape noisyBeat(const BeatGeometry& geometry, std::mt19937& random) {
    std::normal_distribution<double> noise(0, 0.01);
    BeatShape shape = testing::beatSamples(geometry, samplesPerSecond, onsetIndex, beatLength);
    for (double& value : shape) value += noise(random);
    return shape;
}

BeatShape beatWithNoise(const BeatGeometry& geometry, double noiseMv, std::mt19937& random) {
    std::normal_distribution<double> noise(0, noiseMv);
    BeatShape shape = testing::beatSamples(geometry, samplesPerSecond, onsetIndex, beatLength);
    for (double& value : shape) value += noise(random);
    return shape;
}

// As the meter goes: a beat is tested, then enters unless it is an outlier.
// Whether it was one.
bool offer(AverageBeat& average, BeatShape shape) {
    const OutlierTest test = testBeat(average, shape, qrsFirst, qrsEnd);
    if (!test.outlier) addBeat(average, std::move(shape), test.difference);
    return test.outlier;
}

AverageBeat averageOf(const BeatGeometry& geometry, std::size_t beats, std::mt19937& random) {
    AverageBeat average;
    for (std::size_t i = 0; i < beats; ++i) addBeat(average, noisyBeat(geometry, random));
    return average;
}

TEST(AverageBeat, AnEctopicBeatIsAnOutlierAndAnStChangeIsNot) {
    std::mt19937 random(1);
    const BeatGeometry normal;
    const AverageBeat average = averageOf(normal, 16, random);

    BeatGeometry ectopic;  // wide, with its main deflection the other way
    ectopic.qrsSeconds = 0.15;
    ectopic.rMillivolts = -0.8;
    ectopic.sMillivolts = 0.6;
    EXPECT_TRUE(isOutlier(average, noisyBeat(ectopic, random), qrsFirst, qrsEnd));

    BeatGeometry depressed = normal;  // the same QRS into an ST 0.3 mV lower
    depressed.stMillivolts = -0.3;
    EXPECT_FALSE(isOutlier(average, noisyBeat(depressed, random), qrsFirst, qrsEnd));
    EXPECT_FALSE(isOutlier(average, noisyBeat(normal, random), qrsFirst, qrsEnd));

    BeatShape unreadable = noisyBeat(normal, random);
    unreadable[onsetIndex] = NAN;
    EXPECT_TRUE(isOutlier(average, unreadable, qrsFirst, qrsEnd));
}

TEST(AverageBeat, TheStLevelAfterJMakesNoOutlier) {
    // An ST that moves fast (0.5 mV within some beats) leaves the average,
    // a median, behind; the part of the compared window after J then differs
    // by a level alone, which is taken out, so the beat still enters.
    std::mt19937 random(4);
    const BeatGeometry normal;
    const AverageBeat average = averageOf(normal, 16, random);
    const std::size_t j =
        onsetIndex + static_cast<std::size_t>(std::lround(normal.qrsSeconds * samplesPerSecond));
    BeatGeometry depressed = normal;
    depressed.stMillivolts = -0.7;
    const BeatShape beat = noisyBeat(depressed, random);
    EXPECT_TRUE(isOutlier(average, beat, qrsFirst, qrsEnd));
    EXPECT_FALSE(isOutlier(average, beat, qrsFirst, qrsEnd, j));

    BeatGeometry ectopic;  // a QRS of its own stays an outlier
    ectopic.qrsSeconds = 0.15;
    ectopic.rMillivolts = -0.8;
    ectopic.sMillivolts = 0.6;
    EXPECT_TRUE(isOutlier(average, noisyBeat(ectopic, random), qrsFirst, qrsEnd, j));
}

TEST(AverageBeat, NoBeatIsAnOutlierBeforeHalfOfTheBeatsAreIn) {
    std::mt19937 random(2);
    BeatGeometry ectopic;
    ectopic.rMillivolts = -1;
    const AverageBeat average = averageOf(BeatGeometry{}, 7, random);
    EXPECT_EQ(minimumBeats(average), 8u);
    EXPECT_FALSE(isOutlier(average, noisyBeat(ectopic, random), qrsFirst, qrsEnd));
}

TEST(AverageBeat, TheMedianIgnoresOneOddBeatAndForgetsTheOldest) {
    std::mt19937 random(3);
    AverageBeat average = averageOf(BeatGeometry{}, 15, random);
    BeatShape spike(beatLength, 0.0);
    spike[150] = 5;  // a burst of noise on the ST that got in
    addBeat(average, spike);
    const BeatShape clean =
        testing::beatSamples(BeatGeometry{}, samplesPerSecond, onsetIndex, beatLength);
    EXPECT_NEAR(average.median[150], clean[150], 0.02);

    // Sixteen beats of a new level replace every old one.
    BeatShape level(beatLength, 0.7);
    for (int i = 0; i < 16; ++i) addBeat(average, level);
    for (double value : average.median) EXPECT_DOUBLE_EQ(value, 0.7);
}

TEST(AverageBeat, ManyOutliersInARowStartAFreshAverage) {
    std::mt19937 random(4);
    AverageBeat average = averageOf(BeatGeometry{}, 16, random);
    BeatGeometry changed;
    changed.rMillivolts = 0.3;
    changed.sMillivolts = -1.2;
    for (std::size_t i = 1; i < restartAfterOutliers; ++i)
        EXPECT_FALSE(noteOutlier(average, noisyBeat(changed, random), qrsFirst, qrsEnd));
    EXPECT_EQ(average.beats.size(), 16u);
    const std::optional<AverageBeat> fresh =
        noteOutlier(average, noisyBeat(changed, random), qrsFirst, qrsEnd);
    ASSERT_TRUE(fresh);
    // Made of the outliers, all of them: at once as many beats as a measurement needs.
    EXPECT_EQ(fresh->beats.size(), restartAfterOutliers);
    const BeatShape clean = testing::beatSamples(changed, samplesPerSecond, onsetIndex, beatLength);
    for (std::size_t i = qrsFirst; i < qrsEnd; ++i) EXPECT_NEAR(fresh->median[i], clean[i], 0.02);
    EXPECT_FALSE(isOutlier(*fresh, noisyBeat(changed, random), qrsFirst, qrsEnd));
    // The old average stays as it was, for the beats of the old shape.
    EXPECT_EQ(average.beats.size(), 16u);
}

TEST(AverageBeat, ALongBurstOfNoiseStartsNothing) {
    std::mt19937 random(6);
    AverageBeat average = averageOf(BeatGeometry{}, 16, random);
    std::normal_distribution<double> burst(0, 0.8);
    for (std::size_t i = 0; i < 3 * restartAfterOutliers; ++i) {
        BeatShape noisy = noisyBeat(BeatGeometry{}, random);
        for (double& value : noisy) value += burst(random);
        ASSERT_TRUE(isOutlier(average, noisy, qrsFirst, qrsEnd));
        EXPECT_FALSE(noteOutlier(average, noisy, qrsFirst, qrsEnd)) << "outlier " << i;
    }
    // A beat like the old ones still enters, and ends the run.
    const BeatShape normal = noisyBeat(BeatGeometry{}, random);
    EXPECT_FALSE(isOutlier(average, normal, qrsFirst, qrsEnd));
    addBeat(average, normal);
    EXPECT_TRUE(average.recentOutliers.empty());
}

TEST(AverageBeat, OnANoisyLeadNoiseAloneMakesNoOutlierButAnotherShapeStillDoes) {
    // A small QRS (0.3 mV) under noise of 0.06 mV: each beat's difference
    // from the average is more than half the QRS's spread, and without an
    // allowance for the lead's noise nearly every beat would be an outlier.
    std::mt19937 random(7);
    BeatGeometry small;
    small.rMillivolts = 0.3;
    small.sMillivolts = -0.1;
    small.tMillivolts = 0.1;
    constexpr double noiseMv = 0.06;
    AverageBeat average;
    int outliers = 0;
    for (int i = 0; i < 100; ++i) outliers += offer(average, beatWithNoise(small, noiseMv, random));
    EXPECT_LE(outliers, 3);
    EXPECT_EQ(average.recentDifferences.size(), average.capacity);

    BeatGeometry ectopic = small;  // twice as wide, the other way up
    ectopic.qrsSeconds = 0.18;
    ectopic.rMillivolts = -0.6;
    ectopic.sMillivolts = 0.3;
    EXPECT_TRUE(isOutlier(average, beatWithNoise(ectopic, noiseMv, random), qrsFirst, qrsEnd));
    BeatShape burst = beatWithNoise(small, 4 * noiseMv, random);  // a burst of noise
    EXPECT_TRUE(isOutlier(average, burst, qrsFirst, qrsEnd));

    // A new shape on the same noisy lead: its beats are alike within the
    // lead's noise, so they start a fresh average rather than stay outliers.
    std::optional<AverageBeat> fresh;
    for (std::size_t i = 0; i < restartAfterOutliers && !fresh; ++i) {
        BeatShape beat = beatWithNoise(ectopic, noiseMv, random);
        ASSERT_TRUE(isOutlier(average, beat, qrsFirst, qrsEnd)) << "beat " << i;
        fresh = noteOutlier(average, std::move(beat), qrsFirst, qrsEnd);
    }
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->recentDifferences.empty());
    outliers = 0;
    for (int i = 0; i < 20; ++i) outliers += offer(*fresh, beatWithNoise(ectopic, noiseMv, random));
    EXPECT_LE(outliers, 1);
}

}  // namespace
}  // namespace stmeasure
