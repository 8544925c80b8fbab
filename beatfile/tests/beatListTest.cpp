// Choosing, numbering and measuring beats, on signals held in memory.
#include "beatfile/beatList.h"

#include "beatfile/tests/beatLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using beatfile::BeatRecord;
using beatfile::SignalExcerpt;
using record::Annotation;
namespace code = record::annotationCode;

constexpr double samplesPerSecond = 360.0;

Annotation at(std::int64_t sample, int annotationCode = code::normal) {
    Annotation a;
    a.sample = sample;
    a.code = annotationCode;
    return a;
}

// A signal held in memory: sample i is values[i], NaN for an invalid one.
struct MemorySignal {
    std::vector<double> values;
    std::vector<std::pair<std::int64_t, std::int64_t>> reads;

    beatfile::Signal0Reader reader() {
        return
            [this](std::int64_t first, std::int64_t end, SignalExcerpt& excerpt) -> common::Status {
                reads.emplace_back(first, end);
                EXPECT_LE(0, first);
                EXPECT_LE(first, end);
                EXPECT_LE(end, static_cast<std::int64_t>(values.size()));
                excerpt.firstSample = first;
                excerpt.millivolts.clear();
                for (std::int64_t i = first; i < end; ++i) {
                    const double v = values[static_cast<std::size_t>(i)];
                    excerpt.millivolts.push_back(std::isnan(v) ? std::nullopt
                                                               : std::optional<double>(v));
                }
                return common::success();
            };
    }
};

beatfile::BeatListRequest wholeRecord(std::int64_t length) {
    return beatfile::BeatListRequest{samplesPerSecond, length, 0, length, "x.atr"};
}

std::string describe(const std::vector<BeatRecord>& beats) {
    return beatfile::testing::beatLines(beats);
}

// Baseline 0.1 mV with a 1.1 mV spike at every beat.
MemorySignal spikes(std::int64_t length, const std::vector<std::int64_t>& beatSamples) {
    MemorySignal signal{std::vector<double>(static_cast<std::size_t>(length), 0.1), {}};
    for (std::int64_t s : beatSamples) signal.values[static_cast<std::size_t>(s)] = 1.1;
    return signal;
}

TEST(BeatList, EveryBeatWithItsSlotsAndNoOtherAnnotation) {
    MemorySignal signal = spikes(2000, {100, 400, 700, 1000});
    const std::vector<Annotation> annotations = {at(18, code::rhythmChange),
                                                 at(100),
                                                 at(400, code::atrialPremature),
                                                 at(500, code::noise),
                                                 at(700, code::ventricularPremature),
                                                 at(800, code::notQrs),
                                                 at(1000)};
    const auto beats = beatfile::makeBeatList(annotations, wholeRecord(2000), signal.reader());
    ASSERT_TRUE(beats) << beats.error;
    EXPECT_EQ(describe(*beats),
              "1 0.100000 100 0 1 1.000000\n"
              "2 0.100000 400 300 8 1.000000\n"
              "3 0.100000 700 300 5 1.000000\n"
              "4 0.100000 1000 300 1 1.000000\n");
    // Each beat reads its isoline window (34 to 24 samples before it) and itself.
    ASSERT_EQ(signal.reads.size(), 4u);
    EXPECT_EQ(signal.reads[0], std::make_pair(std::int64_t{66}, std::int64_t{101}));
}

TEST(BeatList, AStretchKeepsNumbersAndIntervalsOfTheWholeFile) {
    MemorySignal signal = spikes(2000, {100, 400, 700, 1000});
    beatfile::BeatListRequest request = wholeRecord(2000);
    request.firstSample = 400;
    request.endSample = 1000;  // not included
    const auto beats =
        beatfile::makeBeatList({at(100), at(400), at(700), at(1000)}, request, signal.reader());
    ASSERT_TRUE(beats) << beats.error;
    EXPECT_EQ(describe(*beats),
              "2 0.100000 400 300 1 1.000000\n"
              "3 0.100000 700 300 1 1.000000\n");
}

TEST(BeatList, BeatsNearTheStartUseTheWindowThatFitsOrAreLeftOut) {
    // Ramp: sample i is i/1000 mV. Beat 23: its window (-11..-1) lies before
    // the record, left out. Beat 30: window -4..6 cut to 0..6, median 0.003.
    MemorySignal signal{{}, {}};
    for (int i = 0; i < 200; ++i) signal.values.push_back(i / 1000.0);
    const auto beats =
        beatfile::makeBeatList({at(23), at(30), at(100)}, wholeRecord(200), signal.reader());
    ASSERT_TRUE(beats) << beats.error;
    EXPECT_EQ(describe(*beats),
              "2 0.003000 30 7 1 0.027000\n"
              "3 0.071000 100 70 1 0.029000\n");
}

TEST(BeatList, InvalidSamplesAreSkippedAndAnAllInvalidWindowDropsTheBeat) {
    MemorySignal signal = spikes(1000, {100, 400, 700});
    const double invalid = std::numeric_limits<double>::quiet_NaN();
    // Beat 100: window 66..76; all but sample 76 invalid, which holds 0.3.
    for (int i = 66; i < 76; ++i) signal.values[i] = invalid;
    signal.values[76] = 0.3;
    // Beat 400: whole window invalid. Beat 700: the beat sample itself invalid.
    for (int i = 366; i <= 376; ++i) signal.values[i] = invalid;
    signal.values[700] = invalid;
    const auto beats =
        beatfile::makeBeatList({at(100), at(400), at(700)}, wholeRecord(1000), signal.reader());
    ASSERT_TRUE(beats) << beats.error;
    EXPECT_EQ(describe(*beats),
              "1 0.300000 100 0 1 0.800000\n"
              "3 0.100000 700 300 1 0.000000\n");
}

TEST(BeatList, Failures) {
    MemorySignal signal = spikes(1000, {});
    const auto pastEnd =
        beatfile::makeBeatList({at(500), at(1000)}, wholeRecord(1000), signal.reader());
    ASSERT_FALSE(pastEnd);
    EXPECT_EQ(pastEnd.error,
              "x.atr: beat at sample 1000 lies past the record's end (1000 samples); "
              "is it the annotation file of another record?");

    const beatfile::Signal0Reader failing = [](std::int64_t, std::int64_t,
                                               SignalExcerpt&) -> common::Status {
        return common::failure("100.dat: cut short");
    };
    const auto readFault = beatfile::makeBeatList({at(500)}, wholeRecord(1000), failing);
    ASSERT_FALSE(readFault);
    EXPECT_EQ(readFault.error, "100.dat: cut short");

    // A beat before the beat before it would give a negative RR interval. In
    // the file encodeAnnotations writes, the beat at 300 is the SKIP at byte 4
    // and its word at byte 10; non-beats may go back in time.
    const auto backwards = beatfile::makeBeatList({at(100), at(400), at(300), at(500)},
                                                  wholeRecord(1000), signal.reader());
    ASSERT_FALSE(backwards);
    EXPECT_EQ(backwards.error,
              "x.atr: byte 10: beat at sample 300 before the beat at sample 400: beats out of time "
              "order");
    const auto sameSample = beatfile::makeBeatList({at(100), at(400), at(400), at(90, code::note)},
                                                   wholeRecord(1000), signal.reader());
    EXPECT_TRUE(sameSample) << sameSample.error;

    // A non-beat annotation past the end does no harm.
    const auto note =
        beatfile::makeBeatList({at(500), at(5000, code::note)}, wholeRecord(1000), signal.reader());
    EXPECT_TRUE(note) << note.error;
}

}  // namespace
