// Each option of stlog --method adaptive changes what it writes, run end to
// end on a generated lead: beats of known geometry at 75 a minute whose ST
// segment slopes up, so that the ST point's place shows in its level, and
// that lies 0.2 mV up from the record's start until 60 s, so that the record
// begins inside an elevation.
#include "record/annotation.h"
#include "record/recordWriter.h"
#include "record/stEpisodes.h"
#include "stmeasure/median.h"
#include "stmeasure/referenceLevel.h"
#include "stmeasure/tests/syntheticBeat.h"
#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

#include "stlog/tests/csvRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using stmeasure::testing::BeatGeometry;
using testsupport::runShell;
using testsupport::shellQuote;

constexpr double samplesPerSecond = 250;
constexpr double adcPerMillivolt = 1000;
constexpr double rrSeconds = 0.8;
constexpr double recordSeconds = 240;
constexpr double elevatedUntil = 60;
constexpr double elevationMillivolts = 0.2;
constexpr double stSlope = 1.5;  // mV/s, under the J point's slope threshold

BeatGeometry geometryAt(double onsetSeconds) {
    BeatGeometry beat;
    beat.stMillivolts = onsetSeconds < elevatedUntil ? elevationMillivolts : 0.0;
    beat.stSlopeMillivoltsPerSecond = stSlope;
    return beat;
}

// fix.hea, fix.dat and fix.atr in folder; gives each annotation's QRS onset in seconds.
std::map<std::int64_t, double> writeFixture(const std::filesystem::path& folder) {
    const auto length = static_cast<std::int64_t>(recordSeconds * samplesPerSecond);
    std::vector<double> millivolts(static_cast<std::size_t>(length), 0.0);
    std::vector<record::Annotation> annotations;
    std::map<std::int64_t, double> onsets;
    for (double onset = 0.5; onset + 0.6 < recordSeconds; onset += rrSeconds) {
        const auto onsetSample = static_cast<std::int64_t>(std::lround(onset * samplesPerSecond));
        for (std::int64_t k = -100; k < 150; ++k)
            millivolts[static_cast<std::size_t>(onsetSample + k)] +=
                stmeasure::testing::beatMillivolts(geometryAt(onset),
                                                   static_cast<double>(k) / samplesPerSecond);
        record::Annotation beat;
        beat.sample = onsetSample + 2;
        beat.code = record::annotationCode::normal;
        annotations.push_back(beat);
        onsets[beat.sample] = onset;
    }
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, 0.005);
    record::RecordHeader header;
    header.recordName = "fix";
    header.samplingFrequency = samplesPerSecond;
    record::SignalSpec signal;
    signal.fileName = "fix.dat";
    signal.format = 16;
    signal.adcGain = adcPerMillivolt;
    signal.adcResolution = 16;
    signal.description = "MLII";
    header.signals.push_back(signal);
    std::vector<std::vector<int>> samples(1);
    for (double value : millivolts)
        samples[0].push_back(
            static_cast<int>(std::lround((value + noise(random)) * adcPerMillivolt)));
    record::setSampleSummaries(header, samples);
    EXPECT_TRUE(record::writeRecord(folder.string(), header, samples));
    const auto bytes = record::encodeAnnotations(annotations, "fix.atr");
    EXPECT_TRUE(bytes) << bytes.error;
    testsupport::writeFile(folder / "fix.atr", *bytes);
    return onsets;
}

using stlog::testing::CsvRow;
using stlog::testing::readCsv;

bool measured(const CsvRow& row) { return !row.at("deviation_mV").empty(); }

// The beats that make the reference level and the episodes.
bool counts(const CsvRow& row) {
    return measured(row) && (row.at("average") == "entered" || row.at("average") == "restarted");
}

double number(const CsvRow& row, const char* column) { return std::stod(row.at(column)); }

std::int64_t sampleOf(const CsvRow& row, const char* column) { return std::stoll(row.at(column)); }

class AdaptiveOptionsTest : public ::testing::Test {
protected:
    void SetUp() override { onsets_ = writeFixture(dir_.path()); }

    // The CSV of a run with these options; fails the test if stlog does.
    std::vector<CsvRow> logWith(const std::string& options) {
        const auto run = runShell("WFDB=. " + shellQuote(STLOG_PATH) +
                                      " --method adaptive -r fix -a atr --csv log.csv " + options,
                                  dir_.path());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const std::vector<CsvRow> rows = readCsv(testsupport::readFile(dir_ / "log.csv"));
        EXPECT_EQ(rows.size(), onsets_.size());
        return rows;
    }

    double onsetOf(const CsvRow& row) const { return onsets_.at(sampleOf(row, "beat_sample")); }

    // Beats far from the record's start and from the step at 60 s, where the
    // average beat is made of beats of one level.
    bool steady(const CsvRow& row) const {
        const double onset = onsetOf(row);
        return measured(row) && onset > 8 && std::fabs(onset - elevatedUntil) > 10;
    }

    testsupport::TempDir dir_;
    std::map<std::int64_t, double> onsets_;
};

// Every measured beat's relative deviation is its deviation less the
// level, exactly (the CSV's numbers read back as the values worked with).
void expectRelativeTo(const std::vector<CsvRow>& rows, double level) {
    std::size_t checked = 0;
    for (const CsvRow& row : rows) {
        if (!measured(row)) continue;
        ASSERT_EQ(number(row, "relative_mV"), number(row, "deviation_mV") - level)
            << "beat " << row.at("beat");
        ++checked;
    }
    EXPECT_GT(checked, 280u);
}

TEST_F(AdaptiveOptionsTest, ReferenceStartIsTheMedianOfTheFirst30sOfBeats) {
    const std::vector<CsvRow> rows = logWith("--reference start");
    EXPECT_TRUE(rows == logWith(""));  // the default
    std::vector<double> window;
    std::optional<std::int64_t> first;
    for (const CsvRow& row : rows) {
        if (!counts(row)) continue;
        const std::int64_t fiducial = sampleOf(row, "fiducial_sample");
        if (!first) first = fiducial;
        if (static_cast<double>(fiducial - *first) < 30 * samplesPerSecond)
            window.push_back(number(row, "deviation_mV"));
    }
    ASSERT_GT(window.size(), 30u);
    expectRelativeTo(rows, stmeasure::medianOf(window));

    // Against the elevated start the rest of the record is a depression.
    for (const CsvRow& row : rows) {
        if (!steady(row)) continue;
        SCOPED_TRACE("beat " + row.at("beat"));
        const bool elevated = onsetOf(row) < elevatedUntil;
        EXPECT_NEAR(number(row, "relative_mV"), elevated ? 0 : -elevationMillivolts, 0.02);
        EXPECT_EQ(row.at("episode"), elevated ? "" : "1");
    }
}

TEST_F(AdaptiveOptionsTest, ReferenceRecordIsTheLevelTheRecordDwellsAt) {
    const std::vector<CsvRow> rows = logWith("--reference record");
    std::vector<double> all;
    for (const CsvRow& row : rows)
        if (counts(row)) all.push_back(number(row, "deviation_mV"));
    expectRelativeTo(rows, stmeasure::dwellLevel(all, 0.1));

    // The start is the elevation it is, the rest of the record no change.
    for (const CsvRow& row : rows) {
        if (!steady(row)) continue;
        SCOPED_TRACE("beat " + row.at("beat"));
        const bool elevated = onsetOf(row) < elevatedUntil;
        EXPECT_NEAR(number(row, "relative_mV"), elevated ? elevationMillivolts : 0, 0.02);
        EXPECT_EQ(row.at("episode"), elevated ? "1" : "");
    }
}

TEST_F(AdaptiveOptionsTest, ReferenceGivenIsTakenAsItIs) {
    for (const double level : {0.3, -0.125}) {
        SCOPED_TRACE(level);
        std::ostringstream text;
        text << level;
        expectRelativeTo(logWith("--reference " + text.str()), level);
    }
}

// The ST point J + MS, and the level read there: on an ST that rises by
// 1.5 mV/s, 40 ms after J lies 0.06 mV below 80 ms.
TEST_F(AdaptiveOptionsTest, StOffsetPutsTheStPointThatLongAfterJ) {
    struct Case {
        const char* options;
        std::int64_t samplesAfterJ;
        double secondsAfterJ;
    };
    for (const Case& run : {Case{"", 20, 0.08}, Case{"--st-offset 40", 10, 0.04},
                            Case{"--st-offset 100 --hr 150", 25, 0.1}}) {
        SCOPED_TRACE(run.options);
        std::size_t checked = 0;
        for (const CsvRow& row : logWith(run.options)) {
            if (!steady(row)) continue;
            SCOPED_TRACE("beat " + row.at("beat"));
            EXPECT_EQ(sampleOf(row, "st_sample") - sampleOf(row, "j_sample"), run.samplesAfterJ);
            EXPECT_NEAR(number(row, "deviation_mV"),
                        stmeasure::testing::trueDeviation(geometryAt(onsetOf(row)),
                                                          run.secondsAfterJ),
                        0.015);
            ++checked;
        }
        EXPECT_GT(checked, 240u);
    }
}

// 60 ms after J from 120 beats a minute on, 80 ms below: the rate given
// decides, whatever the RR intervals say (75 a minute here).
TEST_F(AdaptiveOptionsTest, TheStPointMovesTo60msAt120PerMinute) {
    struct Case {
        const char* options;
        std::int64_t samplesAfterJ;
        const char* heartRate;
    };
    for (const Case& run : {Case{"--hr 120", 15, "120"}, Case{"--hr 119.9", 20, "119.9"},
                            Case{"--hr 300", 15, "300"}, Case{"--hr 30", 20, "30"}}) {
        SCOPED_TRACE(run.options);
        std::size_t checked = 0;
        for (const CsvRow& row : logWith(run.options)) {
            if (!measured(row)) continue;
            SCOPED_TRACE("beat " + row.at("beat"));
            EXPECT_EQ(sampleOf(row, "st_sample") - sampleOf(row, "j_sample"), run.samplesAfterJ);
            EXPECT_EQ(row.at("heart_rate_bpm"), run.heartRate);
            ++checked;
        }
        EXPECT_GT(checked, 280u);
    }
}

// With N beats in the average, a beat is measured once N/2 more have
// entered after it: the k-th beat (from 0) on min(N, k + 1 + N/2) beats,
// the record's last ones on the N there are.
TEST_F(AdaptiveOptionsTest, AverageSetsTheBeatsInTheAverage) {
    for (const std::size_t beats : {std::size_t{16}, std::size_t{7}, std::size_t{2}}) {
        SCOPED_TRACE(beats);
        const std::string options = "--average " + std::to_string(beats);
        const std::vector<CsvRow> rows = logWith(beats == 16 ? "" : options);
        if (beats == 16) {
            EXPECT_TRUE(rows == logWith(options));
        }
        ASSERT_GT(rows.size(), 100u);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            SCOPED_TRACE("beat " + rows[k].at("beat"));
            ASSERT_EQ(rows[k].at("average"), "entered");
            EXPECT_EQ(std::stoul(rows[k].at("averaged_beats")), std::min(beats, k + 1 + beats / 2));
            EXPECT_TRUE(measured(rows[k]));
        }
    }
}

}  // namespace
