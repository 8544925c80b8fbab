// Each signal's meter on a thread of its own must change nothing: the rows,
// every number in them, and the episodes are those of the method run on one
// thread, with joint bounds and per signal, at an ordinary rate and at one
// measured at a working rate, over more beats than a batch holds, through
// outliers, an ectopic beat, a change of shape that restarts one signal's
// average, and an episode. A signal that cannot be read on its
// thread fails the run with the reason.
#include "stmeasure/adaptiveMethod.h"

#include "record/annotation.h"
#include "record/signalReader.h"
#include "stmeasure/tests/syntheticBeat.h"
#include "stmeasure/tests/testRecord.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace stmeasure {
namespace {

using testing::BeatGeometry;

// Onsets are this far apart; 700 beats with one interval to spare make a record of 701 * 0.75 =
// 525.75 s.
constexpr double rrSeconds = 0.75;
constexpr std::size_t beatCount = 700;

struct Beats {
    std::vector<AnnotatedBeat> beats;
    std::string folder;
    // Kept beside the beats because their positions are sample numbers, which mean nothing without
    // the rate.
    double samplesPerSecond = 250;
};

// Two leads: lead 0 elevated for beats 150-260, lead 1 of another shape from
// beat 400 on, a burst of noise on both at beats 90-92, an ectopic beat at 500.
Beats writeRecord(const testsupport::TempDir& folder, double samplesPerSecond) {
    // The spare interval leaves room for the last beat: its onset is at 0.5 + 699 * 0.75 = 524.75
    // s and it is drawn until 525.23 s.
    const auto length = static_cast<std::size_t>(
        std::lround((static_cast<double>(beatCount) + 1) * rrSeconds * samplesPerSecond));
    std::vector<std::vector<double>> millivolts(2, std::vector<double>(length, 0.0));
    // The fixed seed makes each call at one rate draw the same noise, so the counts of outliers
    // and restarts the test asks for do not change from run to run.
    std::mt19937 random(11);
    std::normal_distribution<double> noise(0, 0.01);
    std::normal_distribution<double> burst(0, 0.5);
    Beats made;
    for (std::size_t i = 0; i < beatCount; ++i) {
        BeatGeometry lead0;
        if (i >= 150 && i < 260) lead0.stMillivolts = 0.2;
        BeatGeometry lead1;
        lead1.rMillivolts = i < 400 ? 0.7 : -0.6;
        lead1.sMillivolts = i < 400 ? -0.3 : 0.4;
        lead1.qrsSeconds = 0.1;
        // The first onset lies at 0.5 s, beyond the 0.3 s drawn before it, so no index goes below
        // zero: at 250 samples a second the first one written is 125 - 75 = 50.
        const auto onset = static_cast<std::int64_t>(
            std::lround((0.5 + rrSeconds * static_cast<double>(i)) * samplesPerSecond));
        // A beat is drawn over 0.3 + 0.48 = 0.78 s, a little more than the interval between
        // onsets. Neighbours share that overlap, which is why samples are added to and not
        // assigned.
        const auto before = static_cast<std::int64_t>(0.3 * samplesPerSecond);
        const auto after = static_cast<std::int64_t>(0.48 * samplesPerSecond);
        for (std::int64_t k = -before; k < after; ++k) {
            const double t = static_cast<double>(k) / samplesPerSecond;
            const auto at = static_cast<std::size_t>(onset + k);
            millivolts[0][at] += testing::beatMillivolts(lead0, t);
            millivolts[1][at] += testing::beatMillivolts(lead1, t);
            // The burst's deviation is 50 times that of the ordinary noise, and each lead draws
            // its own values.
            if (i >= 90 && i < 93) {
                millivolts[0][at] += burst(random);
                millivolts[1][at] += burst(random);
            }
        }
        const int code = i == 500 ? record::annotationCode::ventricularPremature
                                  : record::annotationCode::normal;
        // The annotation stands two samples after the true onset at any rate: 8 ms at 250 samples
        // a second, 1 ms at 2000.
        made.beats.push_back(AnnotatedBeat{onset + 2, code});
    }
    // Added once the beats are all drawn, so that a sample two beats share gets its noise once.
    for (std::vector<double>& lead : millivolts)
        for (double& value : lead) value += noise(random);
    made.folder = folder.path().string();
    made.samplesPerSecond = samplesPerSecond;
    testing::writeMillivoltRecord(made.folder, "lanes", samplesPerSecond, millivolts);
    return made;
}

// Each call opens a reader of its own, so the one an opener hands out is not the one the test's
// loop passes to add.
record::SignalReader openReader(const std::string& folder) {
    return testing::openTestRecord(folder, "lanes");
}

// Seventeen significant digits tell any two different finite doubles apart, so equal texts mean
// equal numbers. A missing value becomes a dash and cannot pass for 0.
std::string numberText(const std::optional<double>& value) {
    if (!value) return "-";
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", *value);
    return text;
}

// Every field of a row, every number to its last digit.
std::string rowText(const MeasuredBeat& row) {
    const AdaptiveBeat& beat = row.measured;
    // The entry name keeps a space on each side; the searches for " outlier ", " restarted " and "
    // not-normal " rely on it.
    std::string text = std::to_string(row.index) + " s" + std::to_string(row.signal) + " " +
                       averageEntryName(beat.entry) + " " + std::to_string(beat.averagedBeats) +
                       " f" + (beat.fiducialSample ? std::to_string(*beat.fiducialSample) : "-") +
                       " hr " + numberText(beat.heartRatePerMinute);
    // A beat without a measurement leaves these ten numbers out, so rows also differ when only one
    // run measured the beat.
    if (beat.measurement) {
        const StMeasurement& m = *beat.measurement;
        for (std::int64_t sample :
             {m.isoelectricFirst, m.isoelectricEnd, m.onsetSample, m.jSample, m.stSample})
            text += " " + std::to_string(sample);
        for (double mv : {m.isoelectricMillivolts, m.jMillivolts, m.stMillivolts,
                          m.baselineMillivolts, m.deviationMillivolts})
            text += " " + numberText(mv);
    }
    return text + " rel " + numberText(row.relativeMillivolts) + " v" +
           std::to_string(static_cast<int>(row.verdict)) + " e" + std::to_string(row.episode);
}

struct Outcome {
    common::Status status;
    std::vector<std::string> rows;
    std::vector<std::string> episodes;
};

// The parameter hides the function of the same name, hence the qualified call below for the reader
// that add uses. An empty opener gives the run on one thread.
Outcome measure(const Beats& made, const MethodSettings& settings, const ReaderOpener& openReader) {
    record::SignalReader reader = stmeasure::openReader(made.folder);
    AdaptiveMethod method(settings, made.samplesPerSecond, openReader);
    std::vector<MeasuredBeat> rows;
    Outcome run;
    // The loop ends at the first add that fails, so its status is the one returned.
    for (std::size_t i = 0; i < made.beats.size() && run.status; ++i) {
        // Each beat is added together with its successor; the last one has none.
        std::optional<AnnotatedBeat> next;
        if (i + 1 < made.beats.size()) next = made.beats[i + 1];
        run.status = method.add(reader, made.beats[i], next, rows);
    }
    // Skipped after a failure, since its own status would replace the reason.
    if (run.status) run.status = method.finish(rows);
    // The texts are made only now, so that they include whatever finish adds to the rows.
    for (const MeasuredBeat& row : rows) run.rows.push_back(rowText(row));
    for (const record::StEpisode& episode : method.episodes())
        run.episodes.push_back(
            std::to_string(episode.signal) + " " + std::to_string(episode.onsetSample) + "-" +
            std::to_string(episode.endSample) + " " + std::to_string(episode.extremeMicrovolts));
    return run;
}

struct ThreadCase {
    const char* name;
    FiducialRule fiducials;
    double samplesPerSecond;  // above 1000, measured at a working rate
};

void PrintTo(const ThreadCase& threadCase, std::ostream* out) { *out << threadCase.name; }

class MeterThreadsTest : public ::testing::TestWithParam<ThreadCase> {};

TEST_P(MeterThreadsTest, GiveTheRowsOfOneThread) {
    // The standard lets this count be 0 when it is unknown; the test is skipped then too.
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one core: no threads start";
    testsupport::TempDir folder;
    const Beats made = writeRecord(folder, GetParam().samplesPerSecond);
    MethodSettings settings;
    settings.signals = {0, 1};
    settings.fiducials = GetParam().fiducials;
    settings.reference.rule = ReferenceRule::wholeRecord;
    const Outcome here = measure(made, settings, {});
    // The opener holds made by reference, which must therefore outlive the run.
    const Outcome threaded =
        measure(made, settings, [&made] { return common::success(openReader(made.folder)); });
    // Checked before the comparison, because two runs that failed alike could have equal rows.
    ASSERT_TRUE(here.status) << here.status.error;
    ASSERT_TRUE(threaded.status) << threaded.status.error;
    EXPECT_EQ(threaded.rows, here.rows);
    EXPECT_EQ(threaded.episodes, here.episodes);

    // What the fixture is there to show happened.
    ASSERT_EQ(here.rows.size(), 2 * beatCount);
    // Counted on one run only: the rows were just found equal, so the counts hold for both.
    std::size_t outliers = 0, restarts = 0, ectopic = 0;
    for (const std::string& row : here.rows) {
        outliers += row.find(" outlier ") != std::string::npos;
        restarts += row.find(" restarted ") != std::string::npos;
        ectopic += row.find(" not-normal ") != std::string::npos;
    }
    // Three noisy beats on two signals give six rows, of which at least four must be rejected.
    EXPECT_GE(outliers, 4u);
    EXPECT_GE(restarts, 1u);
    // One ectopic beat, a row for each signal.
    EXPECT_EQ(ectopic, 2u);
    EXPECT_FALSE(here.episodes.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, MeterThreadsTest,
                         ::testing::Values(ThreadCase{"joint", FiducialRule::joint, 250},
                                           ThreadCase{"perSignal", FiducialRule::perSignal, 250},
                                           ThreadCase{"jointAtAWorkingRate", FiducialRule::joint,
                                                      2000}),
                         [](const auto& info) { return info.param.name; });

TEST(MeterThreads, ASignalThatCannotBeReadOnItsThreadFailsTheRunWithTheReason) {
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one core: no threads start";
    testsupport::TempDir folder;
    const Beats made = writeRecord(folder, 250);
    MethodSettings settings;
    settings.signals = {0, 1};
    // The record itself is there and the loop's own reader opens it, so this error can only come
    // through the opener. The text must arrive unchanged, as it is compared whole.
    const Outcome run = measure(made, settings, [] {
        return common::Result<record::SignalReader>(common::failure("lanes.dat: gone"));
    });
    ASSERT_FALSE(run.status);
    EXPECT_EQ(run.status.error, "lanes.dat: gone");
}

}  // namespace
}  // namespace stmeasure
