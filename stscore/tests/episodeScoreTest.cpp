// The scoring rules on hand-made episode sets, each figure worked out by
// hand: partial overlaps on either side of half, an episode split in two, a
// match by the extreme alone, nothing found, and clipping at the start time.
#include "stscore/episodeScore.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using record::StEpisode;
using stscore::EpisodeJudgement;
using stscore::ScoreFigures;

StEpisode episode(std::int64_t onset, std::int64_t end, std::optional<std::int64_t> extreme = {}) {
    StEpisode e;
    e.onsetSample = onset;
    e.endSample = end;
    e.extremeSample = extreme;
    e.extremeMicrovolts = extreme ? 150 : 0;
    return e;
}

// One letter an episode: h matched by half its duration, x by its extreme,
// b by both, - not matched.
std::string verdicts(const std::vector<EpisodeJudgement>& judgements) {
    std::string letters;
    for (const EpisodeJudgement& j : judgements)
        letters += j.byHalf && j.byExtreme ? 'b' : j.byHalf ? 'h' : j.byExtreme ? 'x' : '-';
    return letters;
}

struct ScoreCase {
    const char* name;
    std::vector<StEpisode> reference;
    std::vector<StEpisode> test;
    std::int64_t start;
    std::string referenceVerdicts;  // sensitivity: each reference episode against the test set
    std::string testVerdicts;  // positive predictivity: each test episode against the reference
    std::int64_t overlap;
    std::int64_t referenceSamples;
    std::int64_t testSamples;
};

// ctest lists a case by its name, not by its bytes.
void PrintTo(const ScoreCase& c, std::ostream* out) { *out << c.name; }

class EpisodeScore : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(EpisodeScore, GivesTheFiguresWorkedOutByHand) {
    const ScoreCase& c = GetParam();
    const ScoreFigures figures = stscore::scoreEpisodes(stscore::clipToStart(c.reference, c.start),
                                                        stscore::clipToStart(c.test, c.start));
    EXPECT_EQ(verdicts(figures.reference), c.referenceVerdicts);
    EXPECT_EQ(verdicts(figures.test), c.testVerdicts);
    const auto matches = [](const std::string& letters) {
        return static_cast<std::int64_t>(letters.size()) -
               static_cast<std::int64_t>(std::count(letters.begin(), letters.end(), '-'));
    };
    EXPECT_EQ(figures.detectedReference, matches(c.referenceVerdicts));
    EXPECT_EQ(figures.matchedTest, matches(c.testVerdicts));
    EXPECT_EQ(figures.overlapSamples, c.overlap);
    EXPECT_EQ(figures.referenceSamples, c.referenceSamples);
    EXPECT_EQ(figures.testSamples, c.testSamples);
}

const ScoreCase scoreCases[] = {
    // 50 of the reference's 100 samples is half: detected; 50 of the test's
    // 110 is not.
    {"exactlyHalfIsEnough", {episode(100, 200)}, {episode(150, 260)}, 0, "h", "-", 50, 100, 110},
    {"justUnderHalfIsNot", {episode(100, 200)}, {episode(151, 300)}, 0, "-", "-", 49, 100, 149},
    // 300 + 300 of 1000 samples: the two halves of a split detection add up.
    {"splitInTwo",
     {episode(1000, 2000)},
     {episode(1000, 1300), episode(1500, 1800)},
     0,
     "h",
     "hh",
     600,
     1000,
     600},
    // 100 of 1000 samples, but the test episode holds the reference's extreme.
    {"extremeOnly",
     {episode(1000, 2000, 1900)},
     {episode(1850, 1950)},
     0,
     "x",
     "h",
     100,
     1000,
     100},
    // The same the other way round: a long test episode whose extreme lies in
    // a short reference episode is a true one.
    {"testExtremeOnly",
     {episode(3400, 3600)},
     {episode(0, 4000, 3500)},
     0,
     "h",
     "x",
     200,
     200,
     4000},
    {"extremeNotCovered",
     {episode(1000, 2000, 1100)},
     {episode(1850, 1950)},
     0,
     "-",
     "h",
     100,
     1000,
     100},
    // One test episode across two reference episodes detects both but covers
    // less than half of itself.
    {"oneAcrossTwo",
     {episode(1000, 1200), episode(1800, 2000)},
     {episode(1000, 2000)},
     0,
     "hh",
     "-",
     400,
     400,
     1000},
    // Overlapping episodes of one set count their shared samples once.
    {"overlapsWithinASetOnce",
     {episode(0, 1000)},
     {episode(0, 600), episode(400, 800)},
     0,
     "h",
     "hh",
     800,
     1000,
     800},
    {"noneFound", {episode(1000, 2000), episode(3000, 3500)}, {}, 0, "--", "", 0, 1500, 0},
    // An episode covers up to, not including, its end mark: touching is no overlap.
    {"touchingIsNoOverlap",
     {episode(1000, 2000), episode(3000, 3500)},
     {episode(2000, 3000)},
     0,
     "--",
     "-",
     0,
     1500,
     1000},
    {"bothEmpty", {}, {}, 0, "", "", 0, 0, 0},
    // From sample 1000: the first reference episode ends there and is gone;
    // the second keeps 1000..1500 and loses its extreme at 800, which the
    // test episode, kept as 1000..1100, covered before the start.
    {"clippedAtTheStart",
     {episode(0, 1000, 500), episode(500, 1500, 800)},
     {episode(700, 1100)},
     1000,
     "-",
     "h",
     100,
     500,
     100},
    // Cut to 1000..1400, half of the reference's remaining 400 samples lies in
    // the test episode.
    {"halfOfWhatIsLeft",
     {episode(200, 1400)},
     {episode(1200, 1600)},
     1000,
     "h",
     "h",
     200,
     400,
     400},
    {"allBeforeTheStart", {episode(0, 900, 100)}, {episode(0, 1000, 100)}, 1000, "", "", 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, EpisodeScore, ::testing::ValuesIn(scoreCases),
                         [](const ::testing::TestParamInfo<ScoreCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ClipToStart, KeepsEpisodesInOnsetOrderAndDropsEmptyOnes) {
    const std::vector<stscore::ScoredEpisode> clipped =
        stscore::clipToStart({episode(5000, 6000, 5500), episode(100, 3000, 200),
                              episode(4000, 4000), episode(1500, 2500)},
                             1000);
    ASSERT_EQ(clipped.size(), 3u);
    EXPECT_EQ(clipped[0].onset, 1000);
    EXPECT_EQ(clipped[0].end, 3000);
    EXPECT_FALSE(clipped[0].extreme);  // 200 lies before the start
    EXPECT_EQ(clipped[1].onset, 1500);
    EXPECT_EQ(clipped[2].onset, 5000);
    EXPECT_EQ(clipped[2].extreme, std::optional<std::int64_t>(5500));
}

// The end cuts as the start does: what begins at or after it goes, what runs
// across it stops there, and an extreme at it or later is forgotten.
TEST(ClipToStretch, CutsAtTheEndAsAtTheStart) {
    const std::vector<stscore::ScoredEpisode> clipped =
        stscore::clipToStretch({episode(100, 900, 800), episode(2000, 2500, 2100),
                                episode(3000, 3500, 3100), episode(1500, 4000, 2999)},
                               500, 3000);
    ASSERT_EQ(clipped.size(), 3u);
    EXPECT_EQ(clipped[0].onset, 500);
    EXPECT_EQ(clipped[0].end, 900);
    EXPECT_EQ(clipped[0].extreme, std::optional<std::int64_t>(800));
    EXPECT_EQ(clipped[1].onset, 1500);
    EXPECT_EQ(clipped[1].end, 3000);
    EXPECT_EQ(clipped[1].extreme, std::optional<std::int64_t>(2999));
    EXPECT_EQ(clipped[2].onset, 2000);
    EXPECT_EQ(clipped[2].end, 2500);
    const std::vector<stscore::ScoredEpisode> extremeAtTheEnd =
        stscore::clipToStretch({episode(1000, 4000, 3000)}, 0, 3000);
    ASSERT_EQ(extremeAtTheEnd.size(), 1u);
    EXPECT_FALSE(extremeAtTheEnd[0].extreme);
}

}  // namespace
