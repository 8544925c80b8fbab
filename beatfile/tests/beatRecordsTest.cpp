// The beat file's text and the measurements of its isoline and R amplitude.
#include "beatfile/beatRecords.h"

#include "beatfile/tests/beatLines.h"
#include "beatformat/beatReading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <locale>
#include <sstream>
#include <vector>

namespace {

using beatfile::BeatRecord;
using beatfile::SignalExcerpt;

TEST(BeatRecordText, SixNumbersALineInPlainDecimals) {
    struct Case {
        const char* name;
        BeatRecord beat;
        const char* text;
    };
    const Case cases[] = {
        {"first beat", {1, -0.035, 370, 0, 1, 1.12}, "1 -0.035000 370 0 1 1.120000\n"},
        {"late beat, large numbers",
         {2273, 0.0025, 649991, 281, 5, -2.5},
         "2273 0.002500 649991 281 5 -2.500000\n"},
        {"six decimals, rounded",
         {3, 0.1234564, 10, 5, 8, 0.0000006},
         "3 0.123456 10 5 8 0.000001\n"},
        {"no negative zero", {4, -0.0, 1, 1, 1, -0.0000001}, "4 0.000000 1 1 1 0.000000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(beatfile::formatBeatRecord(c.beat), c.text);
    }
    // The writers append line after line to what the file already holds.
    std::string text = cases[0].text;
    beatfile::appendBeatRecord(text, cases[1].beat);
    EXPECT_EQ(text, std::string(cases[0].text) + cases[1].text);
}

TEST(BeatRecordText, ReadsBackAsSingleFloatsTheWayTheScreenerReadsIt) {
    const BeatRecord beat{17, -0.1234567, 649999, 360, 1, 1.987654};
    std::istringstream in(beatfile::formatBeatRecord(beat));
    in.imbue(std::locale::classic());
    float slots[6] = {};
    for (float& slot : slots) ASSERT_TRUE(in >> slot);
    EXPECT_EQ(slots[0], 17.0f);
    EXPECT_NEAR(slots[1], beat.isolineMillivolts, 1e-6);
    EXPECT_EQ(slots[2], 649999.0f);  // below 2^24: exact in single precision
    EXPECT_EQ(slots[3], 360.0f);
    EXPECT_EQ(slots[4], 1.0f);
    EXPECT_NEAR(slots[5], beat.rAmplitudeMillivolts, 1e-6);
}

// What beatfile writes is what the screener's reading rule takes from each
// slot: the writer's order of the fields is the reader's order of the slots.
TEST(BeatRecordText, TheReadingRuleFindsEachBeatInItsSlots) {
    const std::vector<BeatRecord> beats = {{1, -0.035, 370, 0, 1, 1.12},
                                           {2, 0.25, 650, 280, 5, -0.75},
                                           {3, 0.0, 1001, 351, 8, 0.5}};
    std::istringstream in(beatfile::testing::beatLines(beats));
    in.imbue(std::locale::classic());
    beatformat::BeatReading reading;
    for (const BeatRecord& beat : beats) {
        SCOPED_TRACE(beat.beatNumber);
        const beatformat::BeatStep read = beatformat::readBeatStep(in, reading);
        ASSERT_EQ(read.kind, beatformat::StepKind::beat);
        EXPECT_EQ(read.beatNumber, beat.beatNumber);
        EXPECT_EQ(read.sample, static_cast<float>(beat.sample));
        EXPECT_EQ(read.isoline, static_cast<float>(beat.isolineMillivolts));
        const beatformat::BeatStep code = beatformat::readBeatStep(in, reading);
        ASSERT_EQ(code.kind, beatformat::StepKind::code);
        EXPECT_EQ(code.code, beat.code);
    }
    EXPECT_EQ(beatformat::readBeatStep(in, reading).kind, beatformat::StepKind::end);
}

TEST(IsolineWindow, SamplesFrom96To64MillisecondsBeforeTheBeat) {
    struct Case {
        const char* name;
        double samplesPerSecond;
        std::int64_t first;
        std::int64_t last;
    };
    // Beat at sample 1000. 360 Hz: 34.56 and 23.04 samples before it, so the
    // samples 34 to 24 before it lie within; 250 Hz: exactly 24 and 16, both
    // kept; 128 Hz: 12.288 and 8.192, so 12 to 9.
    const Case cases[] = {
        {"360 Hz", 360, 966, 976},
        {"250 Hz, edges on samples", 250, 976, 984},
        {"1000 Hz", 1000, 904, 936},
        {"128 Hz", 128, 988, 991},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto window = beatfile::isolineWindow(1000, c.samplesPerSecond);
        EXPECT_EQ(window.first, c.first);
        EXPECT_EQ(window.last, c.last);
    }
}

TEST(MeasureIsoline, MedianOfTheValidSamplesTheWindowHolds) {
    using Values = std::vector<std::optional<double>>;
    const double nan = std::nan("");
    struct Case {
        const char* name;
        Values window;
        std::optional<double> median;
    };
    const Case cases[] = {
        {"odd count", {3.0, -1.0, 2.0}, 2.0},
        {"even count: the mean of the middle two", {4.0, 1.0, 3.0, 2.0}, 2.5},
        {"missing samples skipped", {std::nullopt, 5.0, std::nullopt, 1.0, 7.0}, 5.0},
        {"one valid sample", {std::nullopt, 0.5}, 0.5},
        {"NaN samples skipped", {nan, 4.0, nan, nan, 1.0, 2.0}, 2.0},
        {"no valid sample", {std::nullopt, std::nullopt}, std::nullopt},
        {"no sample at all", {}, std::nullopt},
    };
    // Beat 1000 at 250 Hz: window 976..984, of which the excerpt holds the
    // first samples only.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SignalExcerpt signal{976, c.window};
        EXPECT_EQ(beatfile::measureIsoline(signal, 1000, 250), c.median);
    }
}

// Samples 0..99 at 360 Hz: the value of sample i is i / 1000 mV, so a median
// names the middle sample it came from.
SignalExcerpt ramp() {
    SignalExcerpt signal;
    for (int i = 0; i < 100; ++i) signal.millivolts.push_back(i / 1000.0);
    return signal;
}

TEST(MeasureIsoline, MedianOfTheWindowWithInvalidSamplesSkipped) {
    SignalExcerpt signal = ramp();
    // Beat 90: window 56..66, median sample 61.
    EXPECT_DOUBLE_EQ(*beatfile::measureIsoline(signal, 90, 360), 0.061);
    // Samples 56 to 59 invalid: 60..66 remain, median 63.
    for (int i = 56; i < 60; ++i) signal.millivolts[i].reset();
    EXPECT_DOUBLE_EQ(*beatfile::measureIsoline(signal, 90, 360), 0.063);
    for (int i = 56; i <= 66; ++i) signal.millivolts[i].reset();
    EXPECT_FALSE(beatfile::measureIsoline(signal, 90, 360));
}

TEST(MeasureIsoline, NearTheStartTakesTheWindowThatFits) {
    const SignalExcerpt signal = ramp();
    // Beat 30: window -4..6, of which 0..6 lie in the record: median 3.
    EXPECT_DOUBLE_EQ(*beatfile::measureIsoline(signal, 30, 360), 0.003);
    // Beat 24: only sample 0 is left.
    EXPECT_DOUBLE_EQ(*beatfile::measureIsoline(signal, 24, 360), 0.0);
    // Beat 23: the whole window lies before the record.
    EXPECT_FALSE(beatfile::measureIsoline(signal, 23, 360));
}

TEST(MeasureIsoline, AnExcerptThatStartsLater) {
    SignalExcerpt signal;
    signal.firstSample = 1000;
    for (int i = 0; i < 40; ++i) signal.millivolts.push_back(i < 30 ? -0.2 : 1.5);
    EXPECT_DOUBLE_EQ(*beatfile::measureIsoline(signal, 1035, 360), -0.2);  // window 1001..1011
    EXPECT_DOUBLE_EQ(beatfile::rAmplitudeMillivolts(signal, 1035, -0.2), 1.7);
}

TEST(RAmplitude, AboveTheIsolineOrZeroWithoutASample) {
    SignalExcerpt signal = ramp();
    EXPECT_DOUBLE_EQ(beatfile::rAmplitudeMillivolts(signal, 50, 0.01), 0.04);
    EXPECT_DOUBLE_EQ(beatfile::rAmplitudeMillivolts(signal, 50, 0.08), 0.05 - 0.08);
    signal.millivolts[50].reset();
    EXPECT_EQ(beatfile::rAmplitudeMillivolts(signal, 50, 0.01), 0.0);
    EXPECT_EQ(beatfile::rAmplitudeMillivolts(signal, 100, 0.01), 0.0);
    EXPECT_EQ(beatfile::rAmplitudeMillivolts(signal, -1, 0.01), 0.0);
    signal.millivolts[60] = std::nan("");
    EXPECT_EQ(beatfile::rAmplitudeMillivolts(signal, 60, 0.01), 0.0);
}

}  // namespace
