// Which beats get strips: on a half-hour record with known extremes, the most
// extreme of each kind come first, and the rest spread over the episodes
// rather than crowding into the first one.
#include "stlog/svgPicture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stlog {
namespace {

BeatLogRow beatAt(double seconds, Verdict verdict, double deviationMm) {
    BeatLogRow row;
    row.beatSeconds = seconds;
    row.beatSample = seconds * 360;
    row.verdict = verdict;
    row.deviationMillimetres = deviationMm;
    return row;
}

// A beat a second for 30 minutes, within the thresholds but for: elevations
// of 1.2 mm over the first 90 s (1.3 mm at 45 s), a depression episode at
// 5:00-5:59 of -2 mm with its deepest beat, -2.5 mm, at 5:30, another at
// 20:00-20:59 of -1.5 mm, a lone elevation of 3 mm at 25:00, a beat above the
// bound at 27:00 and an unmeasured one at 28:00.
std::vector<BeatLogRow> halfHourWithKnownExtremes() {
    std::vector<BeatLogRow> rows;
    for (int second = 0; second < 1800; ++second) {
        Verdict verdict = Verdict::none;
        double deviation = 0.1;
        if (second < 90) {
            verdict = Verdict::elevation;
            deviation = second == 45 ? 1.3 : 1.2;
        } else if (second >= 300 && second < 360) {
            verdict = Verdict::depression;
            deviation = second == 330 ? -2.5 : -2;
        } else if (second >= 1200 && second < 1260) {
            verdict = Verdict::depression;
            deviation = -1.5;
        } else if (second == 1500) {
            verdict = Verdict::elevation;
            deviation = 3;
        } else if (second == 1620) {
            verdict = Verdict::notBelowBound;
            deviation = 5.2;
        } else if (second == 1680) {
            verdict = Verdict::unmeasured;
            deviation = 0;
        }
        rows.push_back(beatAt(second, verdict, deviation));
    }
    return rows;
}

TEST(StripChoice, TheMostExtremeOfEachKindSpreadOverTheRecord) {
    const std::vector<BeatLogRow> rows = halfHourWithKnownExtremes();
    struct Case {
        std::size_t maxStrips;
        std::vector<double> seconds;  // of the chosen beats, in time order
    };
    // With 4 strips the spacing is 1800 / 8 = 225 s, with 8 it is 112.5 s.
    const Case cases[] = {
        {0, {}},
        {1, {1500}},                       // the largest elevation, not the first reported beat
        {3, {330, 1500, 1620}},            // one of each kind
        {4, {45, 330, 1500, 1620}},        // then the early elevations' most extreme
        {8, {45, 330, 1200, 1500, 1620}},  // each episode once: no second beat of one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxStrips);
        PictureSettings settings;
        settings.startSeconds = 0;
        settings.endSeconds = 1800;
        settings.maxStrips = c.maxStrips;
        std::vector<double> seconds;
        for (std::size_t index : chooseStripBeats(rows, settings))
            seconds.push_back(rows[index].beatSeconds);
        EXPECT_EQ(seconds, c.seconds);
    }
}

TEST(StripChoice, FillsUpWithinAnEpisodeOnlyWhenTheSpacingAllows) {
    // Two depressions 3 s apart on a 10 s axis with 2 strips: 2.5 s spacing,
    // so both are taken; with 1 strip only the deeper.
    const std::vector<BeatLogRow> rows = {beatAt(1, Verdict::depression, -1),
                                          beatAt(4, Verdict::depression, -2)};
    PictureSettings settings;
    settings.endSeconds = 10;
    settings.maxStrips = 2;
    EXPECT_EQ(chooseStripBeats(rows, settings), (std::vector<std::size_t>{0, 1}));
    settings.maxStrips = 1;
    EXPECT_EQ(chooseStripBeats(rows, settings), (std::vector<std::size_t>{1}));
    // Nothing stands out: no strip.
    EXPECT_TRUE(chooseStripBeats({beatAt(1, Verdict::none, 0.1), beatAt(2, Verdict::unmeasured, 0)},
                                 settings)
                    .empty());
}

}  // namespace
}  // namespace stlog
