// stana on the demo record: with thresholds of 0.1 mV it must report exactly
// the beats whose planted ST deviation lies beyond the thresholds and below
// its 4 mm bound for elevations, each within 0.1 mm of ten times the planted
// value, at the fixed timing (HR 0) and at HR 75.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

namespace {

using testsupport::shellQuote;

constexpr double samplesPerSecond = 360.0;
constexpr double thresholdMv = 0.1;
constexpr double elevationBoundMm = 4.0;
constexpr double mmPerMv = 10.0;
constexpr double toleranceMm = 0.1;
constexpr std::size_t beatsStanaReads = 100;

struct PlantedBeat {
    std::int64_t sample;
    double stMv;
};

struct ReportedBeat {
    double isolineMv;
    double jPositionSeconds;
    bool elevation;
    double valueMm;
};

double parseNumber(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    return value;
}

std::vector<PlantedBeat> readTruth(const std::string& text) {
    std::vector<PlantedBeat> beats;
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);  // "sample,st_mv"
    while (std::getline(in, line)) {
        const std::size_t comma = line.find(',');
        beats.push_back({std::stoll(line.substr(0, comma)), parseNumber(line.substr(comma + 1))});
    }
    return beats;
}

// The text after a label up to the next blank.
double numberAfter(const std::string& line, const std::string& label) {
    const std::size_t at = line.find(label);
    EXPECT_NE(at, std::string::npos) << label << " in " << line;
    return at == std::string::npos ? NAN : parseNumber(line.substr(at + label.size()));
}

// stana's output after its four prompts: four lines a reported beat.
std::vector<ReportedBeat> readReport(const std::string& out) {
    const std::string lastPrompt = "podaj HR: ";
    const std::size_t start = out.find(lastPrompt);
    EXPECT_NE(start, std::string::npos) << out;
    std::istringstream in(out.substr(start + lastPrompt.size()));
    std::vector<ReportedBeat> beats;
    std::string isoline, j, st, verdict;
    while (std::getline(in, isoline) && std::getline(in, j) && std::getline(in, st) &&
           std::getline(in, verdict)) {
        ReportedBeat beat;
        beat.isolineMv = numberAfter(isoline, "Amplituda izolinii: ");
        beat.jPositionSeconds = numberAfter(j, "Polozenie J: ");
        beat.elevation = verdict.rfind("Uniesienie : ", 0) == 0;
        beat.valueMm = numberAfter(verdict, beat.elevation ? "Uniesienie : " : "Obnizenie: ");
        EXPECT_TRUE(beat.elevation || verdict.rfind("Obnizenie: ", 0) == 0) << verdict;
        beats.push_back(beat);
    }
    return beats;
}

// The beat whose J point lies at this position: the last R peak before it.
std::int64_t beatBefore(const std::vector<PlantedBeat>& planted, double positionSeconds) {
    std::int64_t found = -1;
    for (const PlantedBeat& beat : planted) {
        if (static_cast<double>(beat.sample) / samplesPerSecond < positionSeconds) {
            found = beat.sample;
        }
    }
    return found;
}

TEST(EcgsynthStana, ReportsExactlyThePlantedBeatsBeyondTheThresholds) {
    testsupport::TempDir work;
    // Two minutes, some 150 beats: the 100 that stana reads and more.
    const auto made =
        testsupport::runShell(shellQuote(ECGSYNTH_PATH) + " --minutes 2 demo", work.path());
    ASSERT_EQ(made.status, 0) << made.err;
    const std::vector<PlantedBeat> truth =
        readTruth(testsupport::readFile(work / "demo" / "100.truth.csv"));
    ASSERT_GE(truth.size(), beatsStanaReads);

    std::vector<PlantedBeat> expected;
    for (std::size_t i = 0; i < beatsStanaReads; ++i) {
        const double mm = truth[i].stMv * mmPerMv;
        if ((truth[i].stMv > thresholdMv && mm < elevationBoundMm) ||
            truth[i].stMv < -thresholdMv) {
            expected.push_back(truth[i]);
        }
    }
    // The default episodes: ten beats each at 0.15, 0.3 and -0.2 mV; the ten at
    // 0.5 mV are beyond the bound.
    ASSERT_EQ(expected.size(), 30u);

    const std::string rdsampFolder = std::filesystem::path(RDSAMP_PATH).parent_path().string();
    for (const char* heartRate : {"0", "75"}) {
        SCOPED_TRACE(std::string("HR ") + heartRate);
        const auto run =
            testsupport::runShell("PATH=" + shellQuote(rdsampFolder) + ":\"$PATH\" " +
                                      shellQuote(STANA_PATH),
                                  work / "demo", std::string("0.1 0.1 1 ") + heartRate + "\n\n");
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<ReportedBeat> reported = readReport(run.out);
        ASSERT_EQ(reported.size(), expected.size()) << run.out;
        for (std::size_t i = 0; i < reported.size(); ++i) {
            SCOPED_TRACE("report " + std::to_string(i + 1) + ", beat at sample " +
                         std::to_string(expected[i].sample));
            EXPECT_EQ(beatBefore(truth, reported[i].jPositionSeconds), expected[i].sample);
            EXPECT_EQ(reported[i].elevation, expected[i].stMv > 0);
            EXPECT_NEAR(reported[i].valueMm, expected[i].stMv * mmPerMv, toleranceMm);
            EXPECT_LT(std::fabs(reported[i].isolineMv), 0.05) << "the isoline sits near 0 mV";
        }
    }
}

}  // namespace
