// The fiducial point, the QRS's bounds and the isoelectric level on beats
// whose J point, PR level and ST are known by construction.
#include "stmeasure/beatGeometry.h"
#include "stmeasure/tests/syntheticBeat.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace stmeasure {
namespace {

using testing::BeatGeometry;

constexpr double samplesPerSecond = 250;
constexpr std::size_t onsetIndex = 100;  // 400 ms of PR segment and P wave before the QRS
constexpr std::size_t beatLength = 250;

struct GeometryCase {
    std::string name;
    BeatGeometry beat;
};

// ctest lists a case by its name, not by its bytes.
void PrintTo(const GeometryCase& c, std::ostream* out) { *out << c.name; }

class BeatGeometryTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(BeatGeometryTest, FindsTheQrsBoundsAndThePrLevel) {
    const BeatGeometry& beat = GetParam().beat;
    const std::vector<double> samples =
        testing::beatSamples(beat, samplesPerSecond, onsetIndex, beatLength);
    const std::size_t trueJ =
        onsetIndex + static_cast<std::size_t>(std::lround(beat.qrsSeconds * samplesPerSecond));

    // The annotation near the onset, as in the European ST-T Database.
    const auto fiducial =
        steepestSample(samples, onsetIndex - 25, onsetIndex + 38, samplesPerSecond);
    ASSERT_TRUE(fiducial);
    EXPECT_GT(*fiducial, onsetIndex);
    EXPECT_LT(*fiducial, trueJ);

    const auto qrs = findQrsBounds(samples, *fiducial, samplesPerSecond);
    ASSERT_TRUE(qrs);
    // J within 3 ms (0.7 of a sample) of the kink.
    EXPECT_NEAR(qrs->jPosition, static_cast<double>(trueJ), 0.7);
    EXPECT_EQ(qrs->j, static_cast<std::size_t>(std::lround(qrs->jPosition)));
    EXPECT_LE(qrs->onset, onsetIndex + 2);  // within 8 ms, like J
    EXPECT_GE(qrs->onset + 3, onsetIndex);

    const auto isoelectric = findIsoelectric(samples, qrs->onset, samplesPerSecond);
    ASSERT_TRUE(isoelectric);
    EXPECT_NEAR(isoelectric->millivolts, 0.0, 0.002);
    EXPECT_LE(isoelectric->end, qrs->onset);

    // The ST level 80 ms after the J found: the truth there within 10 uV
    // (the sloped ST moves 4 uV a sample).
    const std::size_t st = qrs->j + 20;
    const double found = levelAround(samples, st, 1) - isoelectric->millivolts;
    const double afterTrueJ = static_cast<double>(st - trueJ) / samplesPerSecond;
    EXPECT_NEAR(found, testing::trueDeviation(beat, afterTrueJ), 0.010);
}

BeatGeometry with(double qrsSeconds, double st, double slope, double s = -0.4) {
    BeatGeometry beat;
    beat.qrsSeconds = qrsSeconds;
    beat.stMillivolts = st;
    beat.stSlopeMillivoltsPerSecond = slope;
    beat.sMillivolts = s;
    return beat;
}

INSTANTIATE_TEST_SUITE_P(
    Beats, BeatGeometryTest,
    ::testing::Values(GeometryCase{"narrowFlatSt", with(0.08, 0.0, 0.0)},
                      GeometryCase{"wideQrs160ms", with(0.16, 0.0, 0.0)},
                      GeometryCase{"depressedUpslopingSt", with(0.09, -0.2, 2.0)},
                      GeometryCase{"elevatedDownslopingSt", with(0.10, 0.25, -1.5)},
                      GeometryCase{"deepSWaveReturningToADepression", with(0.11, -0.15, 1.0, -1.2)},
                      GeometryCase{"wideQrsWithSlopedSt", with(0.15, -0.1, 1.5)},
                      // The S wave's return (3.3-3.7 mV/s) is slower than 8 % of
                      // the R wave's slope: J is at its end, not at its trough.
                      GeometryCase{"shallowSReturn", with(0.10, 0.0, 0.0, -0.1)},
                      GeometryCase{"shallowSReturnToASlopedSt", with(0.10, -0.1, 1.0, -0.2)},
                      GeometryCase{"shallowSReturnToAnElevation", with(0.09, 0.1, -1.0, 0.0)}),
    [](const ::testing::TestParamInfo<GeometryCase>& info) { return info.param.name; });

TEST(BeatGeometry, NoiseMakesNoLastWaveOfTheQrs) {
    // Noise of 15 uV on a flat ST gives slopes of a few mV/s that rise and
    // fall as a slow last wave would: J stays at the kink on every draw.
    const BeatGeometry beat = with(0.09, 0.0, 0.0);
    const std::size_t trueJ =
        onsetIndex + static_cast<std::size_t>(std::lround(0.09 * samplesPerSecond));
    std::uint32_t state = 12345;
    const auto uniform = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 16777216.0 - 0.5;
    };
    for (int draw = 0; draw < 50; ++draw) {
        SCOPED_TRACE("draw " + std::to_string(draw));
        std::vector<double> samples =
            testing::beatSamples(beat, samplesPerSecond, onsetIndex, beatLength);
        // Uniform noise of 0.052 mV range: a standard deviation of 15 uV.
        for (double& sample : samples) sample += 0.052 * uniform();
        const auto qrs = findQrsBounds(samples, onsetIndex + 10, samplesPerSecond);
        ASSERT_TRUE(qrs);
        EXPECT_NEAR(qrs->jPosition, static_cast<double>(trueJ), 2.0);
    }
}

TEST(BeatGeometry, TheOnsetIsWhereTheSlopeLeavesThePrSegmentsNoise) {
    // A QRS that begins with 16 ms of slow rise (3 mV/s, under the 8 % of
    // the R wave's upstroke that the threshold is) before its steep part:
    // the threshold's crossing lies at the steep part, the onset where the
    // rise leaves the noise of the PR segment. A QRS that begins steeply
    // keeps its onset at the crossing.
    std::uint32_t state = 777;
    const auto uniform = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 16777216.0 - 0.5;
    };
    for (const std::size_t slowSamples : {std::size_t{4}, std::size_t{0}}) {
        SCOPED_TRACE(std::to_string(slowSamples) + " samples of slow rise");
        std::vector<double> samples(beatLength, 0.0);
        const std::size_t steep = onsetIndex + slowSamples;
        for (std::size_t i = onsetIndex; i < beatLength; ++i) {
            const double t = static_cast<double>(i - onsetIndex) / samplesPerSecond;
            double value = 3.0 * std::min(t, static_cast<double>(slowSamples) / samplesPerSecond);
            if (i >= steep) {
                const double u = static_cast<double>(i - steep) / samplesPerSecond;
                value += u < 0.02 ? 60 * u : u < 0.04 ? 1.2 - 60 * (u - 0.02) : 0.0;
            }
            samples[i] = value;
        }
        for (double& sample : samples) sample += 0.01 * uniform();  // 3 uV SD
        const std::optional<std::size_t> fiducial =
            steepestSample(samples, onsetIndex, onsetIndex + 20, samplesPerSecond);
        ASSERT_TRUE(fiducial);
        const auto qrs = findQrsBounds(samples, *fiducial, samplesPerSecond);
        ASSERT_TRUE(qrs);
        const std::size_t onset =
            onsetLeavingNoise(samples, qrs->lowStretchEnd,
                              qrsSteepestSlope(samples, *fiducial, samplesPerSecond),
                              slopeNoise(samples, samplesPerSecond), samplesPerSecond);
        EXPECT_NEAR(static_cast<double>(onset), static_cast<double>(onsetIndex), 1.0);
        EXPECT_LE(onset, qrs->lowStretchEnd);
        if (slowSamples > 0) {
            EXPECT_GE(qrs->lowStretchEnd, onsetIndex + slowSamples - 1);
        }
    }
}

TEST(BeatGeometry, NoBoundsWhereTheSignalNeverSettles) {
    // A steady 10 Hz sine: its slope never stays low for 20 ms.
    std::vector<double> samples(250);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            std::sin(2 * 3.14159265358979 * 10 * static_cast<double>(i) / samplesPerSecond);
    EXPECT_FALSE(findQrsBounds(samples, 125, samplesPerSecond));
}

TEST(BeatGeometry, TheIsoelectricWindowIsTheFlattestNextToTheOnset) {
    // A ramp with a flat stretch of 20 ms ending 20 ms before the onset, and
    // a flatter one (a P wave's top) further back: the 12 ms window lies in
    // the near one, at its end.
    std::vector<double> samples(100);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.01 * static_cast<double>(i);
    for (std::size_t i = 40; i < 60; ++i) samples[i] = 0.5;
    for (std::size_t i = 80; i < 85; ++i) samples[i] = 0.123 + 0.0001 * static_cast<double>(i % 2);
    const auto window = findIsoelectric(samples, 90, samplesPerSecond);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->first, 82u);
    EXPECT_EQ(window->end, 85u);
    EXPECT_NEAR(window->millivolts, 0.123, 0.0001);
}

TEST(BeatGeometry, ATiltedPrSegmentIsReadAtItsJunctionWithTheQrs) {
    // A PR segment falling at about 0.5 mV/s (atrial repolarisation) up to
    // the onset, with a perfectly flat stretch 32 to 44 ms before it: the
    // level is read next to the onset (all windows there are alike, in steps
    // that are exact in binary: the latest), on the tilt, not on the flat
    // stretch 0.018 mV higher up.
    std::vector<double> samples(100);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = -static_cast<double>(i) / 512;
    for (std::size_t i = 79; i < 82; ++i) samples[i] = samples[79];
    const std::size_t onset = 90;
    const auto window = findIsoelectric(samples, onset, samplesPerSecond);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->first, onset - 3);
    EXPECT_EQ(window->end, onset);
    EXPECT_NEAR(window->millivolts, samples[onset - 2], 1e-12);
}

}  // namespace
}  // namespace stmeasure
