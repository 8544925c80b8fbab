// The format table's packings against bytes worked out by hand, and round
// trips through every format's whole range.
#include "record/signalFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using record::findSignalFormat;
using Bytes = std::vector<std::uint8_t>;

std::vector<int> decodeAll(int code, const Bytes& bytes) {
    const record::SignalFormat& format = *findSignalFormat(code);
    std::vector<int> samples;
    record::decodeGroups(format, bytes.data(),
                         bytes.size() / static_cast<std::size_t>(format.bytesPerGroup), samples);
    return samples;
}

Bytes encodeAll(int code, const std::vector<int>& samples) {
    const auto bytes = record::encodeSamples(*findSignalFormat(code), samples);
    EXPECT_TRUE(bytes) << bytes.error;
    return bytes ? *bytes : Bytes();
}

TEST(SignalFormat, PacksSamplesIntoTheBytesWorkedOutByHand) {
    struct Case {
        const char* name;
        int code;
        std::vector<int> samples;
        Bytes bytes;
    };
    // 212, by hand: a sample's 12 bits are written as three hex digits; byte 0
    // is a's low two digits, byte 2 is b's low two digits, byte 1 is b's top
    // digit then a's top digit.
    //   1 = 0x001, -1 = 0xFFF               -> 01 F0 FF
    //   291 = 0x123, -1110 = 0x1000-0x456 = 0xBAA -> 23 B1 AA
    //   2047 = 0x7FF, -2048 = 0x800         -> FF 87 00
    // 16/61: -2 = 0xFFFE, 4660 = 0x1234; 160: stored = sample + 0x8000;
    // 80: stored = sample + 0x80.
    const Case cases[] = {
        {"212 small values", 212, {1, -1}, {0x01, 0xF0, 0xFF}},
        {"212 mixed nibbles", 212, {291, -1110}, {0x23, 0xB1, 0xAA}},
        {"212 extremes", 212, {2047, -2048}, {0xFF, 0x87, 0x00}},
        {"16 little-endian", 16, {4660, -2}, {0x34, 0x12, 0xFE, 0xFF}},
        {"61 big-endian", 61, {4660, -2}, {0x12, 0x34, 0xFF, 0xFE}},
        {"160 offset binary",
         160,
         {0, -32768, 100, 32767},
         {0x00, 0x80, 0x00, 0x00, 0x64, 0x80, 0xFF, 0xFF}},
        {"80 offset binary", 80, {0, -128, 127, -1}, {0x80, 0x00, 0xFF, 0x7F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encodeAll(c.code, c.samples), c.bytes);
        EXPECT_EQ(decodeAll(c.code, c.bytes), c.samples);
    }
}

TEST(SignalFormat, RoundTripsEveryValueOfEachFormat) {
    for (const record::SignalFormat& format : record::signalFormats) {
        SCOPED_TRACE(format.code);
        std::vector<int> samples;
        for (int v = record::minSample(format); v <= record::maxSample(format); ++v)
            samples.push_back(v);
        if (samples.size() % 2) samples.push_back(0);  // whole 212 groups
        EXPECT_EQ(decodeAll(format.code, encodeAll(format.code, samples)), samples);
    }
}

TEST(SignalFormat, DescribesInvalidValuesAndRanges) {
    const std::pair<int, int> invalid[] = {
        {212, -2048}, {16, -32768}, {61, -32768}, {160, -32768}, {80, -128}};
    for (const auto& [code, value] : invalid) {
        SCOPED_TRACE(code);
        ASSERT_NE(findSignalFormat(code), nullptr);
        EXPECT_EQ(findSignalFormat(code)->invalidSample, value);
        EXPECT_EQ(record::minSample(*findSignalFormat(code)), value);
    }
    for (int unsupported : {0, 1, 64, 100, 213, 999})
        EXPECT_EQ(findSignalFormat(unsupported), nullptr) << unsupported;
}

TEST(SignalFormat, ReadOnlyFormatsAreDescribedButNotWritten) {
    const std::pair<int, int> invalid[] = {{8, -32768},   {24, -8388608}, {32, -2147483647 - 1},
                                           {310, -512},   {311, -512},    {508, -128},
                                           {516, -32768}, {524, -8388608}};
    for (const auto& [code, value] : invalid) {
        SCOPED_TRACE(code);
        const record::SignalFormat* format = findSignalFormat(code);
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->invalidSample, value);
        EXPECT_FALSE(record::isWritable(*format));
        const auto bytes = record::encodeSamples(*format, {1, 2, 3});
        ASSERT_FALSE(bytes);
        EXPECT_EQ(bytes.error, "signal format " + std::to_string(code) + " is read only");
    }
    // 310 and 311 groups: three samples in four bytes; cut short, the
    // samples whose bits are all there are whole.
    const record::SignalFormat& f311 = *findSignalFormat(311);
    const std::pair<std::int64_t, std::int64_t> bytesAndSamples[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2},
                                                                     {4, 3}, {6, 4}, {8, 6}};
    for (const auto& [bytes, samples] : bytesAndSamples)
        EXPECT_EQ(record::samplesInBytes(f311, bytes), samples) << bytes;
    const record::SignalFormat& f310 = *findSignalFormat(310);
    const std::pair<std::int64_t, std::int64_t> bytesAndSamples310[] = {{1, 0}, {2, 1}, {3, 1},
                                                                        {4, 3}, {6, 4}, {7, 4}};
    for (const auto& [bytes, samples] : bytesAndSamples310)
        EXPECT_EQ(record::samplesInBytes(f310, bytes), samples) << bytes;
}

TEST(SignalFormat, CutsAnOdd212StreamAfterItsLastSample) {
    const record::SignalFormat& f212 = *findSignalFormat(212);
    // Three samples: one whole group, then a's byte 0 and byte 1 (high nibble 0).
    EXPECT_EQ(encodeAll(212, {1, -1, 0x234}), (Bytes{0x01, 0xF0, 0xFF, 0x34, 0x02}));
    const std::pair<std::int64_t, std::int64_t> samplesAndBytes[] = {
        {0, 0}, {1, 2}, {2, 3}, {3, 5}, {4, 6}};
    for (const auto& [samples, bytes] : samplesAndBytes) {
        SCOPED_TRACE(samples);
        EXPECT_EQ(record::bytesForSamples(f212, samples), bytes);
        EXPECT_EQ(record::samplesInBytes(f212, bytes), samples);
    }
    EXPECT_EQ(record::samplesInBytes(f212, 1), 0);  // half a sample is none
    EXPECT_EQ(record::samplesInBytes(f212, 4), 2);
}

TEST(SignalFormat, RefusesToEncodeASampleOutsideTheFormat) {
    const auto tooBig = record::encodeSamples(*findSignalFormat(212), {0, 2048});
    ASSERT_FALSE(tooBig);
    EXPECT_EQ(tooBig.error, "sample 1 (2048) does not fit signal format 212");
    EXPECT_FALSE(record::encodeSamples(*findSignalFormat(80), {-129}));
    EXPECT_FALSE(record::encodeSamples(*findSignalFormat(16), {32768}));
}

TEST(SignalFormat, InterleavesSignalsFrameByFrame) {
    EXPECT_EQ(record::interleaveFrames({{1, 2, 3}, {10, 20, 30}}),
              (std::vector<int>{1, 10, 2, 20, 3, 30}));
    EXPECT_EQ(record::interleaveFrames({{1, 2, 3}, {10}}), (std::vector<int>{1, 10}));
    EXPECT_TRUE(record::interleaveFrames({}).empty());
}

}  // namespace
