// The CSV log: its header, its columns and its verdict names.
#include "stlog/csvLog.h"

#include <gtest/gtest.h>

#include <cmath>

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

    // Worked out with Python's floats (struct round trips for single
    // precision, repr for the shortest double): 360 / 360 = 1 s; the mean
    // of 0.25f and 0.35f is 0.29999999701976776 in double, and (mean - 0.1f)
    // * 10 is 1.9999999552965164 mm; amplitudes and isolines show as the
    // floats they are.
    struct Case {
        const char* name;
        BeatLogRow row;
        const char* line;
    };
    const Case cases[] = {
        {"elevation", measuredRow(3, 360, 0.1f, 0.25f, 0.35f, Verdict::elevation),
         "3,360,1,0.1,1.045,376,0.25,1.06,381,0.35,0.29999999701976776,1.9999999552965164,"
         "elevation\n"},
        {"depression", measuredRow(4, 720, 0.2f, -0.1f, -0.2f, Verdict::depression),
         "4,720,2,0.2,2.045,736,-0.1,2.06,741,-0.2,-0.15000000223517418,-3.500000052154064,"
         "depression\n"},
        {"none", measuredRow(5, 1080, 0.012f, 0.015f, 0.02f, Verdict::none),
         "5,1080,3,0.012,3.045,1096,0.015,3.06,1101,0.02,0.01749999960884452,0.0549999950453639,"
         "none\n"},
        {"above-4mm", measuredRow(6, 1440, 0, 0.455f, 0.465f, Verdict::notBelowBound),
         "6,1440,4,0,4.045,1456,0.455,4.06,1461,0.465,0.46000000834465027,4.600000083446503,"
         "above-4mm\n"},
        {"unmeasured past the end", pastTheEnd,
         "2274,650000,1805.5555555555557,-0.125,1805.6005555555557,650016,,1805.6155555555556,"
         "650022,,,,unmeasured\n"},
        {"unmeasured without a window", noWindow,
         "7,650000,1805.5555555555557,-0.125,,,,,,,,,unmeasured\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(csvLine(c.row), c.line);
    }
}

TEST(CsvLog, ZeroCarriesNoSign) {
    BeatLogRow row = measuredRow(1, 0, 0.1f, 0.1f, 0.1f, Verdict::none);
    row.isolineMillivolts = -0.0;
    row.deviationMillimetres = -0.0;
    EXPECT_EQ(csvLine(row), "1,0,0,0,0.045,16,0.1,0.06,21,0.1,0.10000000149011612,0,none\n");
}

}  // namespace
}  // namespace stlog
