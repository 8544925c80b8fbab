// Output lines from a window held in memory, byte for byte in each unit.
#include "rdsamp/sampleLines.h"

#include <gtest/gtest.h>

namespace {

// Two format-16 signals at 100 Hz: signal 0 has gain 200 and baseline 0,
// signal 1 gain 50 and baseline 10. -32768 is format 16's invalid sample.
record::RecordHeader twoSignalHeader() {
    record::RecordHeader header;
    header.recordName = "rec";
    header.samplingFrequency = 100.0;
    record::SignalSpec first;
    first.fileName = "rec.dat";
    first.format = 16;
    record::SignalSpec second = first;
    second.adcGain = 50.0;
    second.baseline = 10;
    header.signals = {first, second};
    return header;
}

record::DigitalWindow fiveFrames() {
    record::DigitalWindow window;
    window.firstSample = 0;
    window.signals = {0, 1};
    window.samples = {{0, 100, -200, -32768, 3}, {10, 60, -40, 12345, -32768}};
    return window;
}

std::string linesOf(rdsamp::OutputUnits units, const record::DigitalWindow& window) {
    std::string out;
    rdsamp::appendSampleLines(out, units, twoSignalHeader(), window);
    return out;
}

// The expected lines below were worked out by hand: the time is sample/100;
// values are (sample - baseline)/gain, e.g. (12345 - 10)/50 = 246.7, and
// 3/200 = 0.015; fields are padded on the left to 15 and 7 (or 15) columns.
TEST(SampleLines, WritesPhysicalUnitsWithThreeDecimals) {
    EXPECT_EQ(linesOf(rdsamp::OutputUnits::physical, fiveFrames()),
              "          0.000\t  0.000\t  0.000\n"
              "          0.010\t  0.500\t  1.000\n"
              "          0.020\t -1.000\t -1.000\n"
              "          0.030\t      -\t246.700\n"
              "          0.040\t  0.015\t      -\n");
}

TEST(SampleLines, WritesPhysicalUnitsWithEightDecimals) {
    EXPECT_EQ(linesOf(rdsamp::OutputUnits::physicalMoreDigits, fiveFrames()),
              "          0.000\t     0.00000000\t     0.00000000\n"
              "          0.010\t     0.50000000\t     1.00000000\n"
              "          0.020\t    -1.00000000\t    -1.00000000\n"
              "          0.030\t              -\t   246.70000000\n"
              "          0.040\t     0.01500000\t              -\n");
}

TEST(SampleLines, WritesSampleNumbersAndAdcUnits) {
    EXPECT_EQ(linesOf(rdsamp::OutputUnits::digital, fiveFrames()),
              "              0\t      0\t     10\n"
              "              1\t    100\t     60\n"
              "              2\t   -200\t    -40\n"
              "              3\t -32768\t  12345\n"
              "              4\t      3\t -32768\n");
}

TEST(SampleLines, NumbersLinesFromTheWindowsFirstSampleInTheChosenOrder) {
    record::DigitalWindow window;
    window.firstSample = 123456789012;
    window.signals = {1, 1, 0};
    window.samples = {{35}, {35}, {-1}};
    // 123456789012 / 100 = 1234567890.12; (35 - 10)/50 = 0.5; -1/200 = -0.005,
    // which "%.3f" writes as -0.005.
    EXPECT_EQ(linesOf(rdsamp::OutputUnits::physical, window),
              " 1234567890.120\t  0.500\t  0.500\t -0.005\n");
    EXPECT_EQ(linesOf(rdsamp::OutputUnits::digital, window),
              "   123456789012\t     35\t     35\t     -1\n");
}

TEST(SampleLines, MarksThe212InvalidSampleAsRawOutputDoes) {
    record::RecordHeader header = twoSignalHeader();
    header.signals[0].format = 212;
    record::DigitalWindow window;
    window.signals = {0};
    window.samples = {{-2048}};
    std::string raw;
    rdsamp::appendSampleLines(raw, rdsamp::OutputUnits::digital, header, window);
    EXPECT_EQ(raw, "              0\t -32768\n");
    std::string physical;
    rdsamp::appendSampleLines(physical, rdsamp::OutputUnits::physical, header, window);
    EXPECT_EQ(physical, "          0.000\t      -\n");
}

}  // namespace
