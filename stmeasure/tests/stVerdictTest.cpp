// A deviation exactly at a threshold is beyond it, for a beat's verdict and
// for an episode's core alike: the picture must never show a beat beyond a
// threshold that no episode could start at, nor the other way round.
#include "stmeasure/stVerdict.h"

#include "stmeasure/episodeDetection.h"
#include "stmeasure/tests/seriesEpisodes.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>
#include <vector>

namespace stmeasure {
namespace {

// Thresholds that are not exact binary fractions, and unequal, so that a
// comparison against the wrong one or a rounded one shows.
constexpr double elevation = 0.15;
constexpr double depression = 0.07;

struct AtThreshold {
    std::string name;
    double relativeMillivolts;
    StVerdict verdict;
};

// ctest lists a case by its name, not by its bytes.
void PrintTo(const AtThreshold& c, std::ostream* out) { *out << c.name; }

class StVerdictAtThresholdTest : public ::testing::TestWithParam<AtThreshold> {};

TEST_P(StVerdictAtThresholdTest, CountsTheThresholdItselfAsBeyond) {
    EXPECT_EQ(stVerdictOf(GetParam().relativeMillivolts, StThresholds{elevation, depression}),
              GetParam().verdict);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StVerdictAtThresholdTest,
    ::testing::Values(
        AtThreshold{"atElevation", elevation, StVerdict::elevation},
        AtThreshold{"justBelowElevation", std::nextafter(elevation, 0.0), StVerdict::none},
        AtThreshold{"atMinusDepression", -depression, StVerdict::depression},
        AtThreshold{"justAboveMinusDepression", std::nextafter(-depression, 0.0), StVerdict::none},
        // Each sign is judged by its own threshold.
        AtThreshold{"elevationByTheDepressionThreshold", depression, StVerdict::none}),
    [](const ::testing::TestParamInfo<AtThreshold>& info) { return info.param.name; });

TEST(StVerdict, UnmeasuredWithoutADeviation) {
    EXPECT_EQ(stVerdictOf(std::nullopt, StThresholds{}), StVerdict::unmeasured);
}

// A minute of beats that sit exactly at one threshold, between two minutes
// at 0: the tracker's core takes them as beyond it, as the verdict does.
std::vector<record::StEpisode> episodesOfAPlateau(double plateauMillivolts) {
    EpisodeRules rules;
    rules.elevationMillivolts = elevation;
    rules.depressionMillivolts = depression;
    rules.samplesPerSecond = 250;
    std::vector<DeviationPoint> series;
    for (int beat = 0; beat < 225; ++beat) {  // one a second
        const bool plateau = beat >= 60 && beat < 120;
        series.push_back(DeviationPoint{beat * 250, plateau ? plateauMillivolts : 0.0});
    }
    return detectEpisodes(series, rules);
}

TEST(EpisodeCoreAtThreshold, StartsAnEpisodeExactlyAtEitherThreshold) {
    const std::vector<record::StEpisode> up = episodesOfAPlateau(elevation);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].direction, record::StDirection::elevation);
    EXPECT_EQ(up[0].onsetSample, 60 * 250);
    EXPECT_EQ(up[0].endSample, 119 * 250);

    const std::vector<record::StEpisode> down = episodesOfAPlateau(-depression);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].direction, record::StDirection::depression);
    EXPECT_EQ(down[0].onsetSample, 60 * 250);
    EXPECT_EQ(down[0].endSample, 119 * 250);

    EXPECT_TRUE(episodesOfAPlateau(std::nextafter(elevation, 0.0)).empty());
    EXPECT_TRUE(episodesOfAPlateau(std::nextafter(-depression, 0.0)).empty());
}

}  // namespace
}  // namespace stmeasure
