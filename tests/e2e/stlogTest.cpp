// stlog against stana on the demo record. For the first 100 beats the report
// built from stlog's CSV is, byte for byte, what stana prints when it runs
// through our rdsamp: the same beats, the same numbers. The beats after the
// first 100 are logged too, and beats made from the annotations are those of
// the demo's beat file.

#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::runShell;
using testsupport::shellQuote;

constexpr std::size_t beatsStanaReads = 100;
// Three minutes of the demo at its 75 beats a minute: some 225 beats. Beyond
// the default episodes within the first 100 beats, one more after them.
const std::string demoCommand = shellQuote(ECGSYNTH_PATH) +
                                " --minutes 3 --episodes 11-20:0.15,31-40:0.3,51-60:-0.2,71-80:0.5,"
                                "150-160:-0.25 demo";
constexpr std::size_t laterEpisodeFirst = 150;
constexpr std::size_t laterEpisodeLast = 160;

const char* const prompts =
    "podaj graniczne uniesienie [mV]: podaj graniczne obnizenie [mV]: "
    "podaj graniczne nachylenie [tg]: podaj HR: ";

using CsvRow = std::vector<std::string>;
enum Column {
    isoline = 3,
    jSeconds = 4,
    jMillivolts = 6,
    stSeconds = 7,
    stMillivolts = 9,
    deviation = 11,
    verdict = 12,
    columnCount = 13
};

std::vector<CsvRow> readCsv(const std::string& text) {
    std::vector<CsvRow> rows;
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
        CsvRow row;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, ',');) row.push_back(field);
        if (!line.empty() && line.back() == ',') row.emplace_back();
        rows.push_back(row);
    }
    return rows;
}

// A CSV number as stana's report prints it: read back exactly, then written
// in an output stream's default notation.
std::string reportNumber(const std::string& csvNumber) {
    std::istringstream in(csvNumber);
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

// What stana writes to its standard output for these rows.
std::string stanaOutputFor(const std::vector<CsvRow>& rows) {
    std::string out = prompts;
    for (std::size_t i = 0; i < rows.size() && i < beatsStanaReads; ++i) {
        const CsvRow& row = rows[i];
        const bool elevation = row[verdict] == "elevation";
        if (!elevation && row[verdict] != "depression") continue;
        out += "Amplituda izolinii: " + reportNumber(row[isoline]) + "\n";
        out += "Polozenie J: " + reportNumber(row[jSeconds]) +
               " Amplituda w punkcie: " + reportNumber(row[jMillivolts]) + "\n";
        out += "Polozenie ST: " + reportNumber(row[stSeconds]) +
               " Amplituda w punkcie: " + reportNumber(row[stMillivolts]) + "\n";
        out += (elevation ? "Uniesienie : " : "Obnizenie: ") + reportNumber(row[deviation]) +
               " [mm]\n";
    }
    return out;
}

std::size_t lineCount(const std::string& text) {
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    return lines;
}

TEST(Stlog, AgreesWithStanaOnTheFirstHundredBeatsAndLogsTheRest) {
    testsupport::TempDir work;
    const auto made = runShell(demoCommand, work.path());
    ASSERT_EQ(made.status, 0) << made.err;
    const std::filesystem::path demo = work / "demo";
    const std::size_t beats = lineCount(testsupport::readFile(demo / "100.qrs"));
    ASSERT_GT(beats, laterEpisodeLast);

    const std::string rdsampFolder = std::filesystem::path(RDSAMP_PATH).parent_path().string();
    struct Settings {
        const char* uniesienie;
        const char* obnizenie;
        const char* heartRate;
    };
    // The fixed timing, a rate whose root is exact, and one whose is not.
    const Settings table[] = {{"0.1", "0.1", "0"}, {"0.1", "0.1", "64"}, {"0.05", "0.12", "75"}};
    for (const Settings& settings : table) {
        const std::string typed = std::string(settings.uniesienie) + " " + settings.obnizenie +
                                  " 0 " + settings.heartRate;
        SCOPED_TRACE(typed);
        const auto stana =
            runShell("PATH=" + shellQuote(rdsampFolder) + ":\"$PATH\" " + shellQuote(STANA_PATH),
                     demo, typed + "\n\n");
        ASSERT_EQ(stana.status, 0) << stana.err;
        const auto stlog =
            runShell(shellQuote(STLOG_PATH) + " -r 100 -q 100.qrs -u " + settings.uniesienie +
                         " -o " + settings.obnizenie + " --slope 0 --hr " + settings.heartRate,
                     demo);
        ASSERT_EQ(stlog.status, 0) << stlog.err;

        const std::vector<CsvRow> rows = readCsv(stlog.out);
        ASSERT_EQ(rows.size(), beats);
        for (const CsvRow& row : rows) ASSERT_EQ(row.size(), static_cast<std::size_t>(columnCount));
        // Every beat of the default episodes is reported or above the bound,
        // so the comparison below covers both kinds of report.
        EXPECT_EQ(stana.out, stanaOutputFor(rows));
        EXPECT_NE(stana.out.find("Uniesienie : "), std::string::npos);
        EXPECT_NE(stana.out.find("Obnizenie: "), std::string::npos);

        for (std::size_t i = beatsStanaReads; i < rows.size(); ++i) {
            SCOPED_TRACE("beat " + rows[i][0]);
            EXPECT_EQ(rows[i][0], std::to_string(i + 1));
            EXPECT_NE(rows[i][verdict], "unmeasured");
            if (i + 1 >= laterEpisodeFirst && i + 1 <= laterEpisodeLast) {
                EXPECT_EQ(rows[i][verdict], "depression");
            }
        }
    }

    // The annotations through the beat-file code give the demo's beat file.
    const std::string settings = " -u 0.1 -o 0.1 --hr 75";
    const auto fromBeatFile =
        runShell(shellQuote(STLOG_PATH) + " -r 100 -q 100.qrs" + settings, demo);
    const auto fromAnnotations =
        runShell(shellQuote(STLOG_PATH) + " -r 100 -a atr" + settings, demo);
    ASSERT_EQ(fromAnnotations.status, 0) << fromAnnotations.err;
    EXPECT_EQ(fromAnnotations.out, fromBeatFile.out);
}

// Long enough that the beat file's text is made and read in more than one
// piece: the log from the annotations is still the log from the beat file.
TEST(Stlog, AnnotationsOfALongerRecordGiveTheLogOfItsBeatFile) {
    testsupport::TempDir work;
    const auto made = runShell(shellQuote(ECGSYNTH_PATH) + " --minutes 60 demo", work.path());
    ASSERT_EQ(made.status, 0) << made.err;
    const std::filesystem::path demo = work / "demo";
    ASSERT_GT(testsupport::readFile(demo / "100.qrs").size(), 2u * 65536);
    const std::string settings = " -u 0.1 -o 0.1 --hr 75 --csv log.csv --svg st.svg";
    const auto fromBeatFile =
        runShell(shellQuote(STLOG_PATH) + " -r 100 -q 100.qrs" + settings, demo);
    ASSERT_EQ(fromBeatFile.status, 0) << fromBeatFile.err;
    const std::string csv = testsupport::readFile(demo / "log.csv");
    const std::string svg = testsupport::readFile(demo / "st.svg");
    const auto fromAnnotations =
        runShell(shellQuote(STLOG_PATH) + " -r 100 -a atr" + settings, demo);
    ASSERT_EQ(fromAnnotations.status, 0) << fromAnnotations.err;
    EXPECT_EQ(testsupport::readFile(demo / "log.csv"), csv);
    EXPECT_EQ(testsupport::readFile(demo / "st.svg"), svg);
}

}  // namespace
