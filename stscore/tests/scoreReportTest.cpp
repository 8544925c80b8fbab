// The numbers of the report: seconds with three decimals and percentages
// from integers, and the summary line's exact shape.
#include "stscore/scoreReport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ScoreReport, WritesSecondsTimesAndPercentsDigitByDigit) {
    EXPECT_EQ(stscore::formatSeconds(128100, 250.0), "512.400");
    EXPECT_EQ(stscore::formatSeconds(0, 250.0), "0.000");
    EXPECT_EQ(stscore::formatSeconds(1, 360.0), "0.003");  // 2.78 ms
    EXPECT_EQ(stscore::formatSeconds(359, 360.0), "0.997");
    EXPECT_EQ(stscore::formatSeconds(3599999, 360.0), "9999.997");
    EXPECT_EQ(stscore::formatClockTime(75000, 250.0), "0:05:00.000");
    EXPECT_EQ(stscore::formatClockTime(900001, 250.0), "1:00:00.004");
    EXPECT_EQ(stscore::formatPercent(9, 11), "81.8");
    EXPECT_EQ(stscore::formatPercent(2, 3), "66.7");
    EXPECT_EQ(stscore::formatPercent(1, 1), "100.0");
    EXPECT_EQ(stscore::formatPercent(0, 5), "0.0");
    EXPECT_EQ(stscore::formatPercent(0, 0), "n/a");
}

TEST(ScoreReport, SummaryLineHasTheShapeScriptsRead) {
    stscore::ScoreFigures figures;
    figures.reference.resize(10);
    figures.test.resize(11);
    figures.detectedReference = 9;
    figures.matchedTest = 9;
    figures.overlapSamples = 128100;  // 512.4 s at 250 Hz
    figures.referenceSamples = 150000;
    figures.testSamples = 175000;
    EXPECT_EQ(stscore::formatSummaryLine(figures, 250.0),
              "episode Se 9/10 +P 9/11, duration Se 512.400/600.000 s +P 512.400/700.000 s");
    EXPECT_EQ(stscore::formatSummaryLine(stscore::ScoreFigures{}, 360.0),
              "episode Se 0/0 +P 0/0, duration Se 0.000/0.000 s +P 0.000/0.000 s");
}

}  // namespace
