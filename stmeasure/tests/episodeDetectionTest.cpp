// Episode decisions on short deviation series, one point a second, written as
// runs of a level: where an episode begins and ends, a dip shorter than 30 s
// that it bridges, one of 30 s that ends it, and runs too short to count.
#include "stmeasure/episodeDetection.h"
#include "stmeasure/tests/seriesEpisodes.h"

#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>
#include <vector>

namespace stmeasure {
namespace {

struct Run {
    int seconds;
    std::optional<double> millivolts;  // none: beats that do not count
};

struct Expected {
    record::StDirection direction;
    std::int64_t onset;
    std::int64_t end;
    std::int64_t extremeSample;
    int extremeMicrovolts;
};

struct EpisodeCase {
    std::string name;
    std::vector<Run> runs;
    std::vector<Expected> episodes;
};

// ctest lists a case by its name, not by its bytes.
void PrintTo(const EpisodeCase& c, std::ostream* out) { *out << c.name; }

std::string caseName(const ::testing::TestParamInfo<EpisodeCase>& info) { return info.param.name; }

std::vector<DeviationPoint> seriesOf(const std::vector<Run>& runs) {
    std::vector<DeviationPoint> series;
    std::int64_t second = 0;
    for (const Run& run : runs)
        for (int i = 0; i < run.seconds; ++i)
            series.push_back(DeviationPoint{second++, run.millivolts});
    return series;
}

EpisodeRules rulesAtOneSample() {
    EpisodeRules rules;
    rules.samplesPerSecond = 1;
    rules.signal = 1;
    return rules;
}

constexpr auto up = record::StDirection::elevation;
constexpr auto down = record::StDirection::depression;

class EpisodeDetectionTest : public ::testing::TestWithParam<EpisodeCase> {};

TEST_P(EpisodeDetectionTest, FindsTheEpisodesOfTheSeries) {
    const std::vector<record::StEpisode> found =
        detectEpisodes(seriesOf(GetParam().runs), rulesAtOneSample());
    ASSERT_EQ(found.size(), GetParam().episodes.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE("episode " + std::to_string(i));
        const Expected& want = GetParam().episodes[i];
        EXPECT_EQ(found[i].signal, 1);
        EXPECT_EQ(found[i].direction, want.direction);
        EXPECT_EQ(found[i].onsetSample, want.onset);
        EXPECT_EQ(found[i].endSample, want.end);
        EXPECT_EQ(found[i].extremeSample, want.extremeSample);
        EXPECT_EQ(found[i].extremeMicrovolts, want.extremeMicrovolts);
    }
}

// Worked out by hand: the onset is the first point at or beyond the threshold,
// the end the last one before 30 s inside it, and the span from one to the
// other must reach 30 s, half of it beyond the threshold (time beyond: from a
// point beyond to the next one that counts, when that one is beyond too).
INSTANTIATE_TEST_SUITE_P(
    Series, EpisodeDetectionTest,
    ::testing::Values(
        EpisodeCase{"onsetAndEnd",
                    {{10, 0.0}, {20, 0.15}, {1, 0.2}, {19, 0.15}, {40, 0.0}},
                    {{up, 10, 49, 30, 200}}},
        EpisodeCase{"depression", {{5, 0.0}, {35, -0.12}, {40, 0.0}}, {{down, 5, 39, 5, -120}}},
        EpisodeCase{"thresholdItselfCounts", {{31, 0.1}}, {{up, 0, 30, 0, 100}}},
        EpisodeCase{"shorterThan30s", {{10, 0.0}, {30, 0.3}, {40, 0.0}}, {}},
        EpisodeCase{"shortDipBridged",
                    {{20, 0.15}, {29, 0.05}, {20, 0.15}, {40, 0.0}},
                    {{up, 0, 68, 0, 150}}},
        EpisodeCase{"dipOf30sEndsIt",
                    {{31, 0.15}, {30, 0.02}, {31, 0.15}, {40, 0.0}},
                    {{up, 0, 30, 0, 150}, {up, 61, 91, 61, 150}}},
        // The same dip at the bound: the first episode reaches on over it to
        // the second, and they are one.
        EpisodeCase{"aDipAtTheBoundJoinsThem",
                    {{31, 0.15}, {30, 0.05}, {31, 0.15}, {40, 0.0}},
                    {{up, 0, 91, 0, 150}}},
        EpisodeCase{"twoShortRunsNeverLastTogether", {{15, 0.15}, {40, 0.0}, {15, 0.15}}, {}},
        EpisodeCase{"beatsThatDoNotCountNeitherBreakNorMakeOne",
                    {{15, -0.2}, {10, std::nullopt}, {10, -0.25}, {40, std::nullopt}},
                    {{down, 0, 34, 25, -250}}},
        EpisodeCase{"elevationThenDepression",
                    {{40, 0.2}, {40, -0.2}, {40, 0.0}},
                    {{up, 0, 39, 0, 200}, {down, 40, 79, 40, -200}}},
        // 3000 V and 1e20 mV: beyond an int in uV, written as the largest one.
        EpisodeCase{"anExtremeBeyondAnIntIsSaturated",
                    {{35, 3000000.0}, {40, 0.0}},
                    {{up, 0, 34, 0, 2147483647}}},
        EpisodeCase{"aDepressionBeyondAnIntIsSaturated",
                    {{35, -1e20}, {40, 0.0}},
                    {{down, 0, 34, 0, -2147483647}}},
        EpisodeCase{"stillUnderWayAtTheEnd", {{10, 0.0}, {35, -0.3}}, {{down, 10, 44, 10, -300}}},
        // Single points beyond every 20 s, for 200 s: each dip is bridged,
        // but nothing is beyond for more than an instant.
        EpisodeCase{"crossingsThatNeverLastMakeNone",
                    {{1, 0.2}, {19, 0.05}, {1, 0.2}, {19, 0.05}, {1, 0.2}, {19, 0.05},
                     {1, 0.2}, {19, 0.05}, {1, 0.2}, {19, 0.05}, {1, 0.2}, {19, 0.05},
                     {1, 0.2}, {19, 0.05}, {1, 0.2}, {19, 0.05}, {1, 0.2}, {19, 0.05},
                     {1, 0.2}, {19, 0.05}, {1, 0.2}, {40, 0.0}},
                    {}},
        // Beyond from 0 to 15 s, inside, beyond again at 30 s: 15 s of 30,
        // half, it counts; one second less beyond and it does not.
        EpisodeCase{"halfOfItBeyondCounts",
                    {{16, -0.15}, {14, -0.05}, {1, -0.15}, {40, 0.0}},
                    {{down, 0, 30, 0, -150}}},
        EpisodeCase{"lessThanHalfBeyondDoesNot",
                    {{15, -0.15}, {15, -0.05}, {1, -0.15}, {40, 0.0}},
                    {}},
        // Crossings at 0, 20 and 40 s, then beyond from 60 to 99 s: from 0,
        // and then from 20, too little of it is beyond, and the onset moves on
        // while what is left still lasts 30 s; from 40 it is half at 80 s.
        EpisodeCase{"onsetMovesPastCrossingsThatDoNotLast",
                    {{1, 0.3},
                     {19, 0.0},
                     {1, 0.3},
                     {19, 0.0},
                     {1, 0.3},
                     {19, 0.0},
                     {30, 0.2},
                     {10, 0.4},
                     {40, 0.0}},
                    {{up, 40, 99, 90, 400}}}),
    caseName);

// An episode that counts reaches beyond its core while the deviation stays at
// or beyond half the threshold (0.05 mV): back to where the change began, at
// most 60 s before its first point beyond the threshold, and on to where it
// has gone; a point that counts inside the bound stops the reach.
INSTANTIATE_TEST_SUITE_P(
    Bounds, EpisodeDetectionTest,
    ::testing::Values(
        EpisodeCase{"reachesOverBothRamps",
                    {{10, 0.0}, {10, 0.07}, {35, 0.2}, {8, 0.06}, {20, 0.0}},
                    {{up, 10, 62, 20, 200}}},
        EpisodeCase{"depressionReachesToo",
                    {{10, -0.06}, {35, -0.15}, {10, -0.06}, {10, 0.0}},
                    {{down, 0, 54, 10, -150}}},
        EpisodeCase{"aPointInsideTheBoundStopsTheReach",
                    {{5, 0.07}, {1, 0.0}, {5, 0.07}, {35, 0.2}, {1, 0.0}, {5, 0.07}, {30, 0.0}},
                    {{up, 6, 45, 11, 200}}},
        EpisodeCase{
            "pointsThatDoNotCountArePassedOver",
            {{5, 0.07}, {5, std::nullopt}, {35, 0.2}, {5, std::nullopt}, {5, 0.07}, {30, 0.0}},
            {{up, 0, 54, 10, 200}}},
        EpisodeCase{"aLeadInOfAtMostAMinute",
                    {{100, 0.07}, {35, 0.2}, {20, 0.0}},
                    {{up, 40, 134, 100, 200}}},
        EpisodeCase{"aChangeThatNeverCrossesTheThresholdMakesNone", {{60, 0.08}, {20, 0.0}}, {}},
        // Past its core's longest dip the episode goes on at the bound; beyond
        // the threshold again, its core goes on too, and a dip inside the
        // bound is bridged as any dip of a core.
        EpisodeCase{"aReachThatCrossesAgainGoesOn",
                    {{35, 0.2}, {40, 0.07}, {10, 0.3}, {5, 0.02}, {10, 0.2}, {40, 0.0}},
                    {{up, 0, 99, 75, 300}}}),
    caseName);

TEST(EpisodeTracker, DecidesEveryPointInOrderWithItsEpisode) {
    const std::vector<DeviationPoint> series =
        seriesOf({{10, 0.0}, {40, 0.2}, {10, 0.0}, {20, 0.3}, {40, 0.0}});
    EpisodeTracker tracker(rulesAtOneSample());
    std::vector<DecidedPoint> decided;
    for (const DeviationPoint& point : series) tracker.add(point, decided);
    tracker.finish(decided);
    ASSERT_EQ(decided.size(), series.size());
    for (std::size_t i = 0; i < decided.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        EXPECT_EQ(decided[i].index, i);
        // One episode from 10 to 79 (its 10 s dip bridged), none elsewhere.
        EXPECT_EQ(decided[i].episode, i >= 10 && i <= 79 ? 1 : 0);
    }
}

TEST(EpisodeTracker, EndsACoreAtItsLastBeatBeyondWhenThatBeatHasLeftAlready) {
    // Once both directions have decided on a core's last beat beyond the
    // threshold, it leaves; the end must not be read from it after that.
    // Beats leave the queue in blocks, so the core is shifted through a
    // block's length of positions.
    for (int before = 0; before < 16; ++before) {
        SCOPED_TRACE("beats before: " + std::to_string(before));
        const std::vector<record::StEpisode> found =
            detectEpisodes(seriesOf({{before, 0.0}, {40, 0.2}, {40, 0.0}}), rulesAtOneSample());
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].onsetSample, before);
        EXPECT_EQ(found[0].endSample, before + 39);
    }
}

TEST(EpisodeTracker, HoldsNoPointLongerThanTheRulesNeed) {
    // Points within the thresholds leave at once; a run waits until it has
    // lasted 30 s, then its points leave too.
    EpisodeTracker tracker(rulesAtOneSample());
    std::vector<DecidedPoint> decided;
    for (std::int64_t s = 0; s < 10; ++s) tracker.add(DeviationPoint{s, 0.0}, decided);
    EXPECT_EQ(decided.size(), 10u);
    for (std::int64_t s = 10; s < 40; ++s) tracker.add(DeviationPoint{s, 0.2}, decided);
    EXPECT_EQ(decided.size(), 10u);  // 30 points beyond, 29 s from the first: undecided
    tracker.add(DeviationPoint{40, 0.2}, decided);
    EXPECT_EQ(decided.size(), 41u);
    EXPECT_EQ(decided.back().episode, 1);
}

TEST(EpisodeTracker, HoldsNoMoreThanALeadInOrTheLast30sOfCrossingsThatDoNotLast) {
    // A lead that hovers at the threshold for an hour, beyond for one point
    // in every ten, or between the bound and the threshold: the points leave
    // while the run, or the lead-in, is still going.
    struct Hovering {
        double between;
        double beyond;
        std::size_t held;
    };
    for (const Hovering& lead : {Hovering{0.02, 0.15, 40}, Hovering{0.07, 0.07, 61}}) {
        SCOPED_TRACE(lead.between);
        EpisodeTracker tracker(rulesAtOneSample());
        std::vector<DecidedPoint> decided;
        for (std::int64_t s = 0; s < 3600; ++s)
            tracker.add(DeviationPoint{s, s % 10 == 0 ? lead.beyond : lead.between}, decided);
        EXPECT_GE(decided.size(), 3600u - lead.held);
        tracker.finish(decided);
        ASSERT_EQ(decided.size(), 3600u);
        for (const DecidedPoint& point : decided) EXPECT_EQ(point.episode, 0);
        EXPECT_TRUE(tracker.episodes().empty());
    }
}

}  // namespace
}  // namespace stmeasure
