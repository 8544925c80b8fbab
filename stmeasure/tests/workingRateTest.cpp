// A record of a high rate is measured at a working rate, its positions given
// back in its own samples. A record made from another by repeating each
// sample as many times as make a working sample holds, once brought down, the
// other's very samples: it must give the other's rows, every position within
// the block of the other's, and the same levels and episodes.
#include "stmeasure/adaptiveMethod.h"

#include "record/annotation.h"
#include "record/signalReader.h"
#include "stmeasure/tests/syntheticBeat.h"
#include "stmeasure/tests/testRecord.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace stmeasure {
namespace {

using testing::BeatGeometry;

// One unit is 0.001 mV, the gain the record's header is written with.
constexpr double adcPerMillivolt = testing::testAdcPerMillivolt;
constexpr double rrSeconds = 0.8;
constexpr std::size_t beatCount = 220;
// An elevation on lead 0 from beat 70 to beat 150, long enough for an episode.
constexpr std::size_t elevationFrom = 70;
// Exclusive: beats 70 to 149 are raised, 80 beats or 64 s.
constexpr std::size_t elevationTo = 150;

// Samples are whole units as they go into the file, and annotations are sample numbers at the rate
// the fixture was made for.
struct Fixture {
    std::vector<std::vector<int>> samples;  // a signal each
    std::vector<std::int64_t> annotations;
};

// Two leads of beats at samplesPerSecond, a little noise on them.
Fixture makeBeats(double samplesPerSecond) {
    // One interval more than the beats need: the last onset is at 0.5 + 219 * 0.8 = 175.7 s, its
    // drawing ends at 176.2 s, and the record lasts 176.8 s.
    const auto length = static_cast<std::size_t>(
        std::lround((static_cast<double>(beatCount) + 1) * rrSeconds * samplesPerSecond));
    std::vector<std::vector<double>> millivolts(2, std::vector<double>(length, 0.0));
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, 0.004);
    Fixture fixture;
    for (std::size_t i = 0; i < beatCount; ++i) {
        BeatGeometry lead0;
        if (i >= elevationFrom && i < elevationTo) lead0.stMillivolts = 0.25;
        BeatGeometry lead1;
        lead1.rMillivolts = 0.7;
        lead1.qrsSeconds = 0.1;
        // The first onset at 0.5 s leaves 0.2 s free before the beat's drawing begins, so the
        // index below stays positive.
        const auto onset = static_cast<std::int64_t>(
            std::lround((0.5 + rrSeconds * static_cast<double>(i)) * samplesPerSecond));
        // The two spans add up to 0.8 s, the interval between onsets, so each beat ends where the
        // next begins: 75 + 125 = 200 samples at 250 a second.
        const auto before = static_cast<std::int64_t>(std::lround(0.3 * samplesPerSecond));
        const auto after = static_cast<std::int64_t>(std::lround(0.5 * samplesPerSecond));
        for (std::int64_t k = -before; k < after; ++k) {
            const double t = static_cast<double>(k) / samplesPerSecond;
            millivolts[0][static_cast<std::size_t>(onset + k)] += testing::beatMillivolts(lead0, t);
            millivolts[1][static_cast<std::size_t>(onset + k)] += testing::beatMillivolts(lead1, t);
        }
        fixture.annotations.push_back(onset + 2);
    }
    // The noise goes in before the rounding to units, so it is part of the integers that repeated
    // copies and is not drawn again for the high rate.
    fixture.samples.resize(2);
    for (std::size_t s = 0; s < 2; ++s)
        for (double value : millivolts[s])
            fixture.samples[s].push_back(
                static_cast<int>(std::lround((value + noise(random)) * adcPerMillivolt)));
    return fixture;
}

// Each sample repeated times, each annotation at the first of its repeats.
Fixture repeated(const Fixture& fixture, int times) {
    Fixture out;
    for (const std::vector<int>& signal : fixture.samples) {
        std::vector<int> longer;
        // With times 3, {5, 7} becomes {5, 5, 5, 7, 7, 7}: the mean of each block of three is the
        // original sample.
        for (int sample : signal)
            longer.insert(longer.end(), static_cast<std::size_t>(times), sample);
        out.samples.push_back(std::move(longer));
    }
    // In that example an annotation at sample 1 moves to 3, the first of the three sevens.
    for (std::int64_t annotation : fixture.annotations)
        out.annotations.push_back(annotation * times);
    return out;
}

// The records of a test share one folder, so each needs a name of its own or the second would
// overwrite the first.
record::SignalReader writeRecord(const testsupport::TempDir& folder, const std::string& name,
                                 const Fixture& fixture, double samplesPerSecond) {
    testing::writeUnitsRecord(folder.path().string(), name, samplesPerSecond, fixture.samples);
    return testing::openTestRecord(folder.path().string(), name);
}

struct Measured {
    std::vector<MeasuredBeat> rows;
    std::vector<record::StEpisode> episodes;
};

Measured measureAll(record::SignalReader& reader, const std::vector<std::int64_t>& annotations,
                    MethodSettings settings) {
    // The settings are a copy, so the caller's stay as they are for the other run.
    settings.signals = {0, 1};
    // The rate comes from the record's header, so the method works out the block from what was
    // written and is not told it by the test.
    AdaptiveMethod method(settings, reader.header().samplingFrequency);
    Measured measured;
    for (std::size_t i = 0; i < annotations.size(); ++i) {
        const AnnotatedBeat beat{annotations[i], record::annotationCode::normal};
        std::optional<AnnotatedBeat> next;
        if (i + 1 < annotations.size())
            next = AnnotatedBeat{annotations[i + 1], record::annotationCode::normal};
        EXPECT_TRUE(method.add(reader, beat, next, measured.rows));
    }
    // The episodes are read only after finish, when the last beats have been taken in too.
    EXPECT_TRUE(method.finish(measured.rows));
    measured.episodes = method.episodes();
    return measured;
}

// A record sample lies in the block of the working sample.
void expectInBlock(std::int64_t high, std::int64_t low, int block, const char* what) {
    // With a block of 8, working sample 100 covers record samples 800 to 807; 799 and 808 both
    // fail.
    EXPECT_GE(high, low * block) << what;
    EXPECT_LT(high, (low + 1) * block) << what;
}

// A case needs a bound that leaves lowRate as it is and brings lowRate * block down by exactly
// block; the test asserts both first.
struct RateCase {
    const char* name;
    double lowRate;
    int block;
    double highestWorkingRate;
};

class WorkingRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(WorkingRate, GivesTheRowsOfTheRecordItWasRepeatedFrom) {
    const RateCase& rate = GetParam();
    const double highRate = rate.lowRate * rate.block;
    // If the method chose another block than the repeats, its means would mix different samples of
    // the low record and the rows could not agree.
    ASSERT_EQ(samplesPerBlock(highRate, rate.highestWorkingRate), rate.block);
    ASSERT_EQ(samplesPerBlock(rate.lowRate, rate.highestWorkingRate), 1);
    testsupport::TempDir folder;
    const Fixture low = makeBeats(rate.lowRate);
    // Made from low and not by a second makeBeats, which at the high rate would draw other noise
    // and round the onsets differently.
    const Fixture high = repeated(low, rate.block);
    record::SignalReader lowReader = writeRecord(folder, "low", low, rate.lowRate);
    record::SignalReader highReader = writeRecord(folder, "high", high, highRate);
    MethodSettings settings;
    settings.highestWorkingRate = rate.highestWorkingRate;
    // The low record's results are the expectation; both runs get the same settings, bound
    // included.
    const Measured want = measureAll(lowReader, low.annotations, settings);
    const Measured got = measureAll(highReader, high.annotations, settings);

    // An assertion that stops the test, since the loop indexes both lists by the length of one.
    ASSERT_EQ(got.rows.size(), want.rows.size());
    std::size_t measured = 0;
    for (std::size_t i = 0; i < want.rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const MeasuredBeat& w = want.rows[i];
        const MeasuredBeat& g = got.rows[i];
        EXPECT_EQ(g.index, w.index);
        EXPECT_EQ(g.signal, w.signal);
        // The annotation must come back exactly, not merely within its block: it was given in the
        // record's own samples.
        EXPECT_EQ(g.measured.beat.sample, high.annotations[g.index]);
        EXPECT_EQ(g.measured.entry, w.measured.entry);
        EXPECT_EQ(g.measured.averagedBeats, w.measured.averagedBeats);
        EXPECT_EQ(g.verdict, w.verdict);
        EXPECT_EQ(g.episode, w.episode);
        // Both must be present or both absent, and the test stops otherwise, so the values below
        // can be read from either side.
        ASSERT_EQ(g.measured.heartRatePerMinute.has_value(),
                  w.measured.heartRatePerMinute.has_value());
        if (w.measured.heartRatePerMinute) {
            // Distances between annotations and the sampling rate grow by the same factor, so the
            // heart rate stays the same but for rounding.
            EXPECT_NEAR(*g.measured.heartRatePerMinute, *w.measured.heartRatePerMinute, 1e-9);
        }
        ASSERT_EQ(g.measured.fiducialSample.has_value(), w.measured.fiducialSample.has_value());
        if (w.measured.fiducialSample)
            expectInBlock(*g.measured.fiducialSample, *w.measured.fiducialSample, rate.block,
                          "fiducial");
        ASSERT_EQ(g.measured.measurement.has_value(), w.measured.measurement.has_value());
        // Nothing is left to compare for a row neither run measured. The count at the end keeps
        // such rows from being more than a few.
        if (!w.measured.measurement) continue;
        ++measured;
        const StMeasurement& gm = *g.measured.measurement;
        const StMeasurement& wm = *w.measured.measurement;
        expectInBlock(gm.isoelectricFirst, wm.isoelectricFirst, rate.block, "isoelectric first");
        expectInBlock(gm.isoelectricEnd, wm.isoelectricEnd, rate.block, "isoelectric end");
        expectInBlock(gm.onsetSample, wm.onsetSample, rate.block, "onset");
        expectInBlock(gm.jSample, wm.jSample, rate.block, "J");
        expectInBlock(gm.stSample, wm.stSample, rate.block, "ST");
        // The samples are whole units in both records, so nothing but floating-point error can
        // separate the levels.
        constexpr double tolerance = 1e-9;  // mV: the mean of equal samples, rounded
        EXPECT_NEAR(gm.isoelectricMillivolts, wm.isoelectricMillivolts, tolerance);
        EXPECT_NEAR(gm.stMillivolts, wm.stMillivolts, tolerance);
        EXPECT_NEAR(gm.baselineMillivolts, wm.baselineMillivolts, tolerance);
        EXPECT_NEAR(gm.deviationMillivolts, wm.deviationMillivolts, tolerance);
        ASSERT_EQ(g.relativeMillivolts.has_value(), w.relativeMillivolts.has_value());
        if (w.relativeMillivolts) {
            EXPECT_NEAR(*g.relativeMillivolts, *w.relativeMillivolts, tolerance);
        }
    }
    // Two signals of 220 beats make 440 rows, of which more than 396 must have been measured.
    // Otherwise the loop could pass having compared hardly anything.
    EXPECT_GT(measured, want.rows.size() * 9 / 10);

    // Checked on the low record first, because two empty lists would agree as well.
    ASSERT_EQ(want.episodes.size(), 1u);  // the elevation on lead 0
    ASSERT_EQ(got.episodes.size(), want.episodes.size());
    for (std::size_t e = 0; e < want.episodes.size(); ++e) {
        EXPECT_EQ(got.episodes[e].signal, want.episodes[e].signal);
        expectInBlock(got.episodes[e].onsetSample, want.episodes[e].onsetSample, rate.block,
                      "episode onset");
        expectInBlock(got.episodes[e].endSample, want.episodes[e].endSample, rate.block,
                      "episode end");
        ASSERT_EQ(got.episodes[e].extremeSample.has_value(),
                  want.episodes[e].extremeSample.has_value());
        if (want.episodes[e].extremeSample)
            expectInBlock(*got.episodes[e].extremeSample, *want.episodes[e].extremeSample,
                          rate.block, "episode extreme");
        // Much wider than the 1e-9 mV allowed above, which is 1e-6 microvolts: room for a value
        // that rounds to the neighbouring whole.
        EXPECT_NEAR(got.episodes[e].extremeMicrovolts, want.episodes[e].extremeMicrovolts, 1);
    }
}

// The third case stays below its bound: 360 * 3 = 1080, and 1080 / 400 = 2.7 needs a block of 3,
// which gives 360 again.
INSTANTIATE_TEST_SUITE_P(
    RepeatedRecords, WorkingRate,
    ::testing::Values(RateCase{"from250HzTimes8At250", 250, 8, 250},
                      RateCase{"from1000HzTimes8AtTheDefault", 1000, 8, defaultHighestWorkingRate},
                      RateCase{"from360HzTimes3At400", 360, 3, 400}),
    [](const ::testing::TestParamInfo<RateCase>& info) { return std::string(info.param.name); });

// Up to the bound the record's own samples are measured; above it, the least
// block that brings the rate to the bound or below.
TEST(SamplesPerBlock, BringsARateToTheBoundOrBelow) {
    struct Case {
        double rate;
        std::int64_t block;
    };
    // The pairs sit around the steps: 1000 stays whole while 1000.5 needs 2, and 2000 still fits
    // in 2 while 2001 needs 3.
    const Case cases[] = {{100, 1},  {250, 1},    {1000, 1},     {1000.5, 2}, {2000, 2},
                          {2001, 3}, {10000, 10}, {225000, 225}, {1e6, 1000}, {999999, 1000}};
    for (const Case& c : cases) {
        // The exact value rules out a block larger than needed; the check after it ties the table
        // to the default bound, so a changed default shows here.
        EXPECT_EQ(samplesPerBlock(c.rate), c.block) << c.rate;
        EXPECT_LE(c.rate / static_cast<double>(c.block), defaultHighestWorkingRate) << c.rate;
    }
}

}  // namespace
}  // namespace stmeasure
