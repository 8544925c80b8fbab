// ST episodes: which beat carries which deviation, and the text form back.
#include <gtest/gtest.h>

#include "ecgsynth/demo/episodes.h"

namespace ecgsynth {
namespace {

TEST(Episodes, EachBeatGetsTheLevelOfTheRunThatHoldsIt) {
    // The text gives 31-40 before 11-20, and the expected form below is in ascending beat order.
    const auto episodes = parseEpisodes("31-40:0.3,11-20:0.15,41-41:-0.2");
    ASSERT_TRUE(episodes) << episodes.error;
    EXPECT_EQ(formatEpisodes(*episodes), "11-20:0.15,31-40:0.3,41-41:-0.2");
    // Both ends of a run belong to it: 11 and 20 carry 0.15, 10 and 21 nothing. Beats 40 and 41
    // change level with no gap.
    const struct {
        std::int64_t beat;
        double stMv;
    } cases[] = {{1, 0.0},  {10, 0.0}, {11, 0.15}, {20, 0.15}, {21, 0.0},
                 {31, 0.3}, {40, 0.3}, {41, -0.2}, {42, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.beat);
        EXPECT_EQ(plantedStMv(*episodes, c.beat), c.stMv);
    }
}

TEST(Episodes, DefaultsRoundTripThroughTheirTextForm) {
    const auto parsed = parseEpisodes(formatEpisodes(defaultEpisodes()));
    ASSERT_TRUE(parsed) << parsed.error;
    // Text is compared with text, so precision lost in formatting would not show here.
    EXPECT_EQ(formatEpisodes(*parsed), formatEpisodes(defaultEpisodes()));
    EXPECT_EQ(formatEpisodes({}), "none");
    EXPECT_TRUE(parseEpisodes("none")->empty());
}

}  // namespace
}  // namespace ecgsynth
