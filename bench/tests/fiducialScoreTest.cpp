// The scoring of the fiducial bench on three beats at 250 Hz (4 ms a sample)
// whose errors are worked out by hand below; and the marks' layouts that the
// reading of QRS marks has to survive.
#include "bench/beatLog.h"
#include "bench/errorSummary.h"
#include "bench/fiducialErrors.h"
#include "bench/markMatching.h"
#include "bench/qrsMarks.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using bench::QrsMark;
using record::Annotation;
namespace code = record::annotationCode;

constexpr double frequency = 250;

Annotation mark(std::int64_t sample, int type, int num, int chan = 0) {
    Annotation a;
    a.sample = sample;
    a.code = type;
    a.num = num;
    a.chan = chan;
    return a;
}

// The cardiologist's marks, laid out as the QT Database's q1c files have them:
// beat 1 (100, 110, 120) and beat 2 (350, 360, 372) with onset, peak and end;
// beat 3 (peak 610, end 622) with no onset, after a P wave and with a T wave
// and a stray QRS end at 700 after it. The peaks' num is not the QRS's 1 on
// beats 2 and 3, as on many beats of those files.
std::vector<Annotation> cardiologistMarks() {
    return {mark(100, code::waveformOnset, 1), mark(110, code::normal, 1),
            mark(120, code::waveformEnd, 1),   mark(350, code::waveformOnset, 1),
            mark(360, code::normal, 0),        mark(372, code::waveformEnd, 1),
            mark(580, code::waveformOnset, 0), mark(585, code::pWavePeak, 0),
            mark(590, code::waveformEnd, 0),   mark(610, code::normal, 4),
            mark(622, code::waveformEnd, 1),   mark(660, code::tWavePeak, 0),
            mark(680, code::waveformEnd, 2),   mark(700, code::waveformEnd, 1)};
}

// Our log of those beats (its columns in another order than stlog's, and a
// column it does not know, which must not matter):
//   beat 1: onset 101 (+1 sample, +4 ms), J 121 (+4 ms); rate 60: ST at J + 80 ms.
//   beat 2: onset 348 (-8 ms), J 375 (+12 ms); rate 130: ST at J + 60 ms.
//   beat 3: its row at 600, 10 samples (40 ms) before the peak; J 620 (-8 ms),
//           no onset error (none marked), no ST error (no marked onset).
//   a row at 900 that no mark is near.
// J errors {+4, +12, -8} ms: median +4, MAE 8, mean 8/3, SD sqrt(202.67/3)
// = 8.219, within 8 ms 2 of 3, within 20 ms 3 of 3. Onset errors {+4, -8}:
// median -2, MAE 6, SD 6, both within 8 ms.
const char* ourLog =
    "beat,extra,type,beat_sample,onset_sample,j_sample,deviation_mV,heart_rate_bpm\n"
    "1,x,N,105,101,121,0.1,60\n"
    "2,x,N,357,348,375,0.05,130\n"
    "3,x,N,600,598,620,0.2,\n"
    "4,x,V,900,,,,75\n";

// The raw lead, 0 but where the marks read it:
//   beat 1: isoelectric 98-99 (the 10 ms before onset 100): 0.01, 0.03 -> 0.02;
//           ST point 120 + 20 = 140, samples 139-141 (within 4 ms): 0.10, 0.11,
//           0.12 -> 0.11; marked deviation 0.09, ours 0.1: error +0.01 mV.
//   beat 2: isoelectric 348-349: -0.02 each; ST point 372 + 15 = 387, samples
//           386-388: 0.04 each; marked deviation 0.06, ours 0.05: error -0.01.
//           (Read at J + 80 ms, sample 392, it would be 0.02, error +0.03.)
std::vector<double> rawLead() {
    std::vector<double> lead(1000, 0.0);
    lead[98] = 0.01;
    lead[99] = 0.03;
    lead[139] = 0.10;
    lead[140] = 0.11;
    lead[141] = 0.12;
    lead[348] = lead[349] = -0.02;
    lead[386] = lead[387] = lead[388] = 0.04;
    return lead;
}

TEST(FiducialScore, GivesTheErrorsWorkedOutByHand) {
    const std::vector<QrsMark> marks = bench::qrsMarks(cardiologistMarks(), 0);
    ASSERT_EQ(marks.size(), 3u);
    const auto rows = bench::parseBeatLog(ourLog, 0, "ours.csv");
    ASSERT_TRUE(rows) << rows.error;
    const std::vector<double> lead = rawLead();
    const bench::SourceErrors e = bench::logErrors(marks, *rows, frequency, &lead);

    EXPECT_EQ(e.unmatched, 0);
    ASSERT_EQ(e.jMs.size(), 3u);
    EXPECT_DOUBLE_EQ(e.jMs[0], 4);
    EXPECT_DOUBLE_EQ(e.jMs[1], 12);
    EXPECT_DOUBLE_EQ(e.jMs[2], -8);
    const bench::ErrorSummary j = bench::summarize(e.jMs);
    EXPECT_DOUBLE_EQ(j.median, 4);
    EXPECT_DOUBLE_EQ(j.meanAbsolute, 8);
    EXPECT_NEAR(j.sd, 8.2192, 1e-4);
    EXPECT_DOUBLE_EQ(j.within8, 2.0 / 3);
    EXPECT_DOUBLE_EQ(j.within20, 1);

    const bench::ErrorSummary onset = bench::summarize(e.onsetMs);
    EXPECT_EQ(onset.count, 2u);
    EXPECT_DOUBLE_EQ(onset.median, -2);
    EXPECT_DOUBLE_EQ(onset.meanAbsolute, 6);
    EXPECT_DOUBLE_EQ(onset.sd, 6);
    EXPECT_DOUBLE_EQ(onset.within8, 1);

    ASSERT_EQ(e.stMv.size(), 2u);
    EXPECT_NEAR(e.stMv[0], 0.01, 1e-12);
    EXPECT_NEAR(e.stMv[1], -0.01, 1e-12);
}

// Another annotator that marked each channel apart is taken from the earliest
// onset to the latest end of its marks nearest the peak; one channel without
// a mark there leaves the other's. Beat 1: channel 0 (98, 111, 119), channel
// 1 (102, 109, 124): onset 98 (-8 ms), end 124 (+16 ms). Beat 2: channel 1
// only (352, 361, 370): +8 and -8 ms. Beat 3: no mark within 150 ms
// (38 samples) of 610, the nearest at 649: unmatched.
TEST(FiducialScore, SpansAnAnnotatorsChannels) {
    const std::vector<QrsMark> marks = bench::qrsMarks(cardiologistMarks(), 0);
    const std::vector<std::vector<QrsMark>> channels = {{{98, 111, 119}, {std::nullopt, 649, 660}},
                                                        {{102, 109, 124}, {352, 361, 370}}};
    const bench::SourceErrors e = bench::markErrors(marks, channels, frequency);
    EXPECT_EQ(e.jMs, (std::vector<double>{16, -8}));
    EXPECT_EQ(e.onsetMs, (std::vector<double>{-8, 8}));
    EXPECT_EQ(e.unmatched, 1);
}

// Only beats of the kinds that build our average are scored: a marked beat
// whose row is a V is left out, one without a row stays (to count unmatched).
TEST(FiducialScore, ScoresTheNormalBeatsOnly) {
    const auto rows = bench::parseBeatLog(
        "type,beat_sample,onset_sample,j_sample,deviation_mV,heart_rate_bpm\n"
        "N,105,,,,\nV,357,,,,\nB,600,,,,\n",
        0, "types.csv");
    ASSERT_TRUE(rows) << rows.error;
    const std::vector<QrsMark> kept = bench::marksOfNormalBeats(
        {{100, 110, 120}, {350, 360, 372}, {std::nullopt, 610, 622}, {std::nullopt, 800, 810}},
        *rows, bench::matchBoundSamples(frequency));
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[1].peak, 610);
    EXPECT_EQ(kept[2].peak, 800);
}

TEST(FiducialScore, MatchesWithinOneHundredFiftyMs) {
    const auto rows = bench::parseBeatLog(ourLog, 0, "ours.csv");
    ASSERT_TRUE(rows);
    const std::int64_t bound = bench::matchBoundSamples(frequency);
    EXPECT_EQ(bound, 38);
    EXPECT_EQ(bench::nearestRow(*rows, 638, bound), std::optional<std::size_t>(2));
    EXPECT_EQ(bench::nearestRow(*rows, 639, bound), std::nullopt);
    EXPECT_EQ(bench::nearestRow(*rows, 67, bound), std::optional<std::size_t>(0));
    EXPECT_EQ(bench::nearestRow(*rows, 66, bound), std::nullopt);
}

struct MarksCase {
    const char* name;
    std::vector<Annotation> annotations;
    std::vector<QrsMark> expected;
};

void PrintTo(const MarksCase& c, std::ostream* os) { *os << c.name; }

bool sameMarks(const std::vector<QrsMark>& a, const std::vector<QrsMark>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].onset != b[i].onset || a[i].peak != b[i].peak || a[i].end != b[i].end)
            return false;
    return true;
}

class QrsMarksLayout : public ::testing::TestWithParam<MarksCase> {};

TEST_P(QrsMarksLayout, ReadsTheMarksAsTheyAreMeant) {
    EXPECT_TRUE(sameMarks(bench::qrsMarks(GetParam().annotations, 0), GetParam().expected))
        << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QrsMarksLayout,
    ::testing::Values(
        MarksCase{"the three beats",
                  cardiologistMarks(),
                  {{100, 110, 120}, {350, 360, 372}, {std::nullopt, 610, 622}}},
        // A T wave's peak before any QRS end: the QRS has none.
        MarksCase{"no end",
                  {mark(10, code::waveformOnset, 1), mark(20, code::normal, 1),
                   mark(60, code::tWavePeak, 2), mark(80, code::waveformEnd, 2)},
                  {{10, 20, std::nullopt}}},
        // A QRS onset that a P wave's peak follows is no QRS's onset; a QRS end
        // with no peak before it, nothing.
        MarksCase{"stray brackets",
                  {mark(5, code::waveformEnd, 1), mark(10, code::waveformOnset, 1),
                   mark(15, code::pWavePeak, 0), mark(40, code::ventricularPremature, 1),
                   mark(55, code::waveformEnd, 1), mark(56, code::waveformEnd, 1)},
                  {{std::nullopt, 40, 55}}},
        // Another channel's marks, interleaved as the delineator's two-channel
        // file has them, are not this channel's.
        MarksCase{"two channels",
                  {mark(10, code::waveformOnset, 1, 1), mark(11, code::waveformOnset, 1),
                   mark(20, code::normal, 0, 1), mark(22, code::normal, 0),
                   mark(30, code::waveformEnd, 1, 1), mark(33, code::waveformEnd, 1)},
                  {{11, 22, 33}}}),
    [](const ::testing::TestParamInfo<MarksCase>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST(FiducialScore, ReadsTheSignalColumnAndRefusesAMissingOne) {
    const auto joint = bench::parseBeatLog(
        "beat,signal,type,beat_sample,onset_sample,j_sample,deviation_mV,heart_rate_bpm\n"
        "1,0,N,105,101,121,0.1,60\n1,1,N,105,101,121,-0.1,60\n",
        0, "joint.csv");
    ASSERT_TRUE(joint) << joint.error;
    EXPECT_EQ(bench::rowsOfSignal(*joint, 1).size(), 1u);
    EXPECT_DOUBLE_EQ(*bench::rowsOfSignal(*joint, 1)[0].deviationMv, -0.1);

    const auto missing = bench::parseBeatLog("beat,beat_sample,j_sample\n1,2,3\n", 0, "old.csv");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error, "old.csv: no column onset_sample");
    const auto bad = bench::parseBeatLog(
        "type,beat_sample,onset_sample,j_sample,deviation_mV,heart_rate_bpm\nN,1,2,x,4,5\n", 0,
        "bad.csv");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error, "bad.csv:2: j_sample is no number");
}

}  // namespace
