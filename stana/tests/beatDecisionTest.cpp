// The decision on one beat and its report lines. Amplitudes are single-precision
// values widened, as the beat file and the answer file give them. Expected
// deviations and lines were worked out with Python's IEEE doubles following the
// same order of operations (floats rounded through struct.pack('f')).
#include "stana/beatDecision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using stana::BeatVerdict;

// Widening is exact and keeps the float's rounding error: 0.1f becomes about 0.1000000015, which
// is why the first case expects 2.500000074505806 and not 2.5.
double widened(float value) { return static_cast<double>(value); }

// Both thresholds are in mV and stand next to each other as plain doubles, so swapping them
// compiles without a word.
stana::STAnaConfig settings(double uniesienie, double obnizenie, double heartRate) {
    stana::STAnaConfig config;
    config.uniesienie = uniesienie;
    config.obnizenie = obnizenie;
    // No rule reads the slope threshold, so one fixed value serves every case.
    config.nachylenie = 1;
    config.HR = heartRate;
    return config;
}

struct DecisionCase {
    const char* name;
    // In order: beat sample, isoline, amplitude at J, amplitude at ST, the last three in mV.
    stana::BeatMeasurement beat;
    stana::STAnaConfig config;
    BeatVerdict verdict;
    // ((J + ST) / 2 - isoline) * 10, so 0.1 mV is 1 mm and a depression is negative. A
    // notBelowBound beat has a deviation too, though it prints no lines.
    double deviationMillimetres;  // not-a-number where neither test passes
    std::vector<std::string> lines;
};

// Cases come in pairs around each limit. Isoline 0.5 and threshold 0.25 are exact in binary, so a
// mean of 0.75 truly equals the limit and gives none, while raising ST by a float step or two
// gives elevation. The upper limit of 4 mm is excluded: 3.999999985 is reported, 4.0 is not. With
// HR 64 the root is 8, so J lies 8 * 0.948 + 40 = 47.584 ms after the beat at 1 s and prints as
// 1.04758.
TEST(BeatDecision, VerdictDeviationAndReportLines) {
    // Serves both as an expected deviation and, in the last two cases, as the amplitude of a point
    // without a sample value.
    const double none = std::nan("");
    const DecisionCase cases[] = {
        {"elevation",
         {360, widened(0.1f), widened(0.3f), widened(0.4f)},
         settings(0.1, 0.1, 0),
         BeatVerdict::elevation,
         2.500000074505806,
         {"Amplituda izolinii: 0.1", "Polozenie J: 1.045 Amplituda w punkcie: 0.3",
          "Polozenie ST: 1.06 Amplituda w punkcie: 0.4", "Uniesienie : 2.5 [mm]"}},
        {"depression of isoline 0.1 and mean -0.05 at HR 64",
         {360, widened(0.1f), widened(-0.05f), widened(-0.05f)},
         settings(0.1, 0.1, 64),
         BeatVerdict::depression,
         -1.5000000223517418,
         {"Amplituda izolinii: 0.1", "Polozenie J: 1.04758 Amplituda w punkcie: -0.05",
          "Polozenie ST: 1.05768 Amplituda w punkcie: -0.05", "Obnizenie: -1.5 [mm]"}},
        {"amplitudes of 0 under isoline 0.2",
         {360, widened(0.2f), 0, 0},
         settings(0.1, 0.1, 0),
         BeatVerdict::depression,
         -2.0000000298023224,
         {"Amplituda izolinii: 0.2", "Polozenie J: 1.045 Amplituda w punkcie: 0",
          "Polozenie ST: 1.06 Amplituda w punkcie: 0", "Obnizenie: -2 [mm]"}},
        {"mean exactly isoline + uniesienie",
         {360, 0.5, 0.75, 0.75},
         settings(0.25, 0.25, 0),
         BeatVerdict::none,
         none,
         {}},
        {"mean just above isoline + uniesienie",
         {360, 0.5, 0.75, widened(0.7500001f)},
         settings(0.25, 0.25, 0),
         BeatVerdict::elevation,
         2.5000005960464478,
         {"Amplituda izolinii: 0.5", "Polozenie J: 1.045 Amplituda w punkcie: 0.75",
          "Polozenie ST: 1.06 Amplituda w punkcie: 0.75", "Uniesienie : 2.5 [mm]"}},
        {"mean exactly isoline - obnizenie",
         {360, 0.5, 0.25, 0.25},
         settings(0.25, 0.25, 0),
         BeatVerdict::none,
         none,
         {}},
        {"mean just below isoline - obnizenie",
         {360, 0.5, 0.25, widened(0.2499999f)},
         settings(0.25, 0.25, 0),
         BeatVerdict::depression,
         -2.500000521540642,
         {"Amplituda izolinii: 0.5", "Polozenie J: 1.045 Amplituda w punkcie: 0.25",
          "Polozenie ST: 1.06 Amplituda w punkcie: 0.25", "Obnizenie: -2.5 [mm]"}},
        {"above the isoline within uniesienie fails the depression test too",
         {360, 0.5, widened(0.6f), widened(0.6f)},
         settings(0.25, 0.25, 0),
         BeatVerdict::none,
         none,
         {}},
        // Found by search: ((J + ST) / 2 - isoline) * 10 rounds to exactly 4.
        {"elevation of exactly 4 mm",
         {360, widened(0.1f), widened(2.98023228e-09f), 1},
         settings(0.1, 0.1, 0),
         BeatVerdict::notBelowBound,
         4.0,
         {}},
        {"elevation just below 4 mm prints as 4",
         {360, widened(0.1f), 0, 1},
         settings(0.1, 0.1, 0),
         BeatVerdict::elevation,
         3.999999985098839,
         {"Amplituda izolinii: 0.1", "Polozenie J: 1.045 Amplituda w punkcie: 0",
          "Polozenie ST: 1.06 Amplituda w punkcie: 1", "Uniesienie : 4 [mm]"}},
        {"uniesienie of 0.4 leaves no elevation to report",
         {360, 0, widened(0.45f), widened(0.45f)},
         settings(0.4, 0.1, 0),
         BeatVerdict::notBelowBound,
         4.4999998807907104,
         {}},
        {"negative uniesienie reduces the elevation test to mean > isoline",
         {360, 0.5, widened(0.5000001f), widened(0.5000001f)},
         settings(-1, 0.1, 0),
         BeatVerdict::elevation,
         1.1920928955078125e-06,
         {"Amplituda izolinii: 0.5", "Polozenie J: 1.045 Amplituda w punkcie: 0.5",
          "Polozenie ST: 1.06 Amplituda w punkcie: 0.5", "Uniesienie : 1.19209e-06 [mm]"}},
        {"negative obnizenie reduces the depression test to isoline > mean",
         {360, 0.5, widened(0.4999999f), widened(0.4999999f)},
         settings(0.1, -1, 0),
         BeatVerdict::depression,
         -8.940696716308594e-07,
         {"Amplituda izolinii: 0.5", "Polozenie J: 1.045 Amplituda w punkcie: 0.5",
          "Polozenie ST: 1.06 Amplituda w punkcie: 0.5", "Obnizenie: -8.9407e-07 [mm]"}},
        {"no sample value at J",
         {360, 0.5, none, -1},
         settings(0.1, 0.1, 0),
         BeatVerdict::unmeasured,
         none,
         {}},
        {"no sample value at ST",
         {360, 0.5, -1, none},
         settings(0.1, 0.1, 0),
         BeatVerdict::unmeasured,
         none,
         {}},
    };
    for (const DecisionCase& c : cases) {
        // All cases share the assertions below, so only this name tells which one failed.
        SCOPED_TRACE(c.name);
        const stana::BeatDecision decision = stana::decideBeat(c.beat, c.config);
        EXPECT_EQ(decision.verdict, c.verdict);
        // Not-a-number needs its own check because it never compares equal. The other deviations
        // must match to the last bit: a tolerance would blur 3.999999985098839 and 4.0, which
        // belong to different verdicts.
        if (std::isnan(c.deviationMillimetres))
            EXPECT_TRUE(std::isnan(decision.deviationMillimetres)) << decision.deviationMillimetres;
        else
            EXPECT_EQ(decision.deviationMillimetres, c.deviationMillimetres);
        // Called for every verdict, so cases with an empty list also check that nothing is
        // printed. The lines alone could not show a limit being kept, since six significant digits
        // turn 3.999999985 into 4. The settings are not passed, so positions that depend on the
        // heart rate have to come with the decision.
        EXPECT_EQ(stana::reportLines(c.beat, decision), c.lines);
    }
}

// The last line gets its break as well, so the next beat's report starts on a line of its own.
TEST(BeatDecision, ReportLinesEndEachWithALineBreak) {
    std::ostringstream out;
    stana::writeReport(out, {"Amplituda izolinii: 0.1", "Obnizenie: -2 [mm]"});
    EXPECT_EQ(out.str(), "Amplituda izolinii: 0.1\nObnizenie: -2 [mm]\n");
}

// One missing point takes the singular "w punkcie", two take "w punktach J i ST". The text has
// neither the "stana: " prefix nor a line end; both appear only in the program's error output.
TEST(BeatDecision, UnmeasuredMessageNamesTheBeatAndThePoints) {
    const double none = std::nan("");
    EXPECT_EQ(stana::unmeasuredMessage({360, 0.1, none, 0.2}),
              "uderzenie w probce 360: brak wartosci probki w punkcie J");
    EXPECT_EQ(stana::unmeasuredMessage({650000, 0.1, 0.2, none}),
              "uderzenie w probce 650000: brak wartosci probki w punkcie ST");
    // Seven digits check that the sample number is written in full: a double in a stream's default
    // format would come out as 1.23457e+06.
    EXPECT_EQ(stana::unmeasuredMessage({1234567, 0.1, none, none}),
              "uderzenie w probce 1234567: brak wartosci probki w punktach J i ST");
}

}  // namespace
