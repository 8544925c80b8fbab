// The CSV log: its header, its columns and its verdict names, and the plain
// decimals that a spreadsheet reads under any locale.
#include "stlog/csvLog.h"
#include "stlog/plainDecimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace stlog {
namespace {

PointReading point(double seconds, std::int64_t sample, float millivolts) {
    return PointReading{seconds, sample, static_cast<double>(millivolts)};
}

// A beat as the measurement fills it: amplitudes and isoline come in single
// precision, mean and deviation are worked out in double.
BeatLogRow measuredRow(std::int64_t number, float sample, float isoline, float j, float st,
                       Verdict verdict) {
    BeatLogRow row;
    row.beatNumber = number;
    row.beatSample = sample;
    row.beatSeconds = sample * (1.0 / 360);
    row.isolineMillivolts = isoline;
    row.j = point(row.beatSeconds + 0.045, static_cast<std::int64_t>(sample) + 16, j);
    row.st = point(row.beatSeconds + 0.06, static_cast<std::int64_t>(sample) + 21, st);
    row.meanMillivolts = (row.j.millivolts.value() + row.st.millivolts.value()) / 2;
    row.deviationMillimetres = (row.meanMillivolts - row.isolineMillivolts) * 10;
    row.verdict = verdict;
    return row;
}

TEST(CsvLog, HeaderNamesTheThirteenColumnsInOrder) {
    EXPECT_EQ(csvHeaderLine(),
              "beat,beat_sample,beat_s,isoline_mV,j_s,j_sample,j_mV,st_s,st_sample,st_mV,mean_mV,"
              "deviation_mm,verdict\n");
}

TEST(CsvLog, OneLineForEveryVerdict) {
    BeatLogRow pastTheEnd;
    pastTheEnd.beatNumber = 2274;
    pastTheEnd.beatSample = 650000;
    pastTheEnd.beatSeconds = 650000 * (1.0 / 360);
    pastTheEnd.isolineMillivolts = -0.125f;
    pastTheEnd.j = PointReading{pastTheEnd.beatSeconds + 0.045, 650016, std::nullopt};
    pastTheEnd.st = PointReading{pastTheEnd.beatSeconds + 0.06, 650022, std::nullopt};
    pastTheEnd.verdict = Verdict::unmeasured;

    // A negative heart rate: no position, no window, nothing to read.
    BeatLogRow noWindow = pastTheEnd;
    noWindow.beatNumber = 7;
    noWindow.j = PointReading{std::nan(""), std::nullopt, std::nullopt};
    noWindow.st = noWindow.j;

    // Worked out by hand: 360 / 360 = 1 s; the mean of 0.25 and 0.35 is 0.3,
    // and (0.3 - 0.1) * 10 = 2 mm; the others alike. Single-precision inputs
    // differ from their decimals in the eighth digit, below every column's
    // last decimal.
    struct Case {
        const char* name;
        BeatLogRow row;
        const char* line;
    };
    const Case cases[] = {
        {"elevation", measuredRow(3, 360, 0.1f, 0.25f, 0.35f, Verdict::elevation),
         "3,360,1.000000,0.100000,1.045000,376,0.250,1.060000,381,0.350,0.300000,2.00000,"
         "elevation\n"},
        {"depression", measuredRow(4, 720, 0.2f, -0.1f, -0.2f, Verdict::depression),
         "4,720,2.000000,0.200000,2.045000,736,-0.100,2.060000,741,-0.200,-0.150000,-3.50000,"
         "depression\n"},
        {"none", measuredRow(5, 1080, 0.012f, 0.015f, 0.02f, Verdict::none),
         "5,1080,3.000000,0.012000,3.045000,1096,0.015,3.060000,1101,0.020,0.017500,0.05500,"
         "none\n"},
        {"above-4mm", measuredRow(6, 1440, 0, 0.455f, 0.465f, Verdict::aboveBound),
         "6,1440,4.000000,0.000000,4.045000,1456,0.455,4.060000,1461,0.465,0.460000,4.60000,"
         "above-4mm\n"},
        {"unmeasured past the end", pastTheEnd,
         "2274,650000,1805.555556,-0.125000,1805.600556,650016,,1805.615556,650022,,,,"
         "unmeasured\n"},
        {"unmeasured without a window", noWindow,
         "7,650000,1805.555556,-0.125000,,,,,,,,,unmeasured\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(csvLine(c.row), c.line);
    }
}

TEST(CsvLog, ValuesThatRoundToZeroCarryNoSign) {
    BeatLogRow row = measuredRow(1, 0, 0.1f, 0.1f, 0.1f, Verdict::none);
    row.meanMillivolts = -1e-9;
    row.deviationMillimetres = -0.0;
    EXPECT_EQ(csvLine(row),
              "1,0,0.000000,0.100000,0.045000,16,0.100,0.060000,21,0.100,0.000000,0.00000,none\n");
}

TEST(PlainDecimal, ShortestDecimalReadsBackAsTheSameFloat) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.1f, "0.1"},           {650000, "650000"},     {12345.5f, "12345.5"},
        {-0.145f, "-0.145"},     {16777216, "16777216"}, {-0.0f, "0"},
        {1e-7f, "0.0000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shortestDecimal(c.value), c.text);
    }
    // Never an exponent, even for the largest float.
    const std::string largest = shortestDecimal(std::numeric_limits<float>::max());
    EXPECT_EQ(largest.find_first_not_of("0123456789"), std::string::npos) << largest;
    EXPECT_EQ(shortestDecimal(std::numeric_limits<float>::quiet_NaN()), "");
}

TEST(PlainDecimal, FixedAndTrimmedDecimals) {
    EXPECT_EQ(fixedDecimal(1234567.891, 2), "1234567.89");  // no thousands separator
    EXPECT_EQ(fixedDecimal(-0.0004, 3), "0.000");
    EXPECT_EQ(fixedDecimal(std::numeric_limits<double>::infinity(), 3), "");
    EXPECT_EQ(trimmedDecimal(4.0, 3), "4");
    EXPECT_EQ(trimmedDecimal(-1.50, 3), "-1.5");
    EXPECT_EQ(trimmedDecimal(-0.0001, 3), "0");
    EXPECT_EQ(trimmedDecimal(120, 0), "120");
}

}  // namespace
}  // namespace stlog
