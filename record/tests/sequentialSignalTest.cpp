// A signal decoded straight from its file against what SignalReader reads:
// every group format, signals sharing a file (212 pairs across frames), byte
// offsets, windows across the reader's block borders and going back; and
// which layouts count as plain.
#include "record/sequentialSignal.h"

#include "record/recordWriter.h"
#include "record/signalFormat.h"
#include "record/signalReader.h"
#include "tests/support/files.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using Samples = std::vector<std::vector<int>>;

record::SignalSpec signalIn(const std::string& fileName, int format, std::int64_t byteOffset = 0) {
    record::SignalSpec signal;
    signal.fileName = fileName;
    signal.format = format;
    signal.byteOffset = byteOffset;
    return signal;
}

record::RecordHeader headerOf(const std::string& name, std::vector<record::SignalSpec> signals) {
    record::RecordHeader header;
    header.recordName = name;
    header.samplingFrequency = 360.0;
    header.signals = std::move(signals);
    return header;
}

// Noise over the format's whole range, with runs of its invalid value.
Samples noise(const record::RecordHeader& header, std::size_t length, unsigned seed) {
    std::mt19937 random(seed);
    Samples samples;
    for (const record::SignalSpec& signal : header.signals) {
        const record::SignalFormat& format = *record::findSignalFormat(signal.format);
        std::uniform_int_distribution<int> value(record::minSample(format),
                                                 record::maxSample(format));
        std::vector<int> one(length);
        for (int& sample : one) sample = value(random);
        for (std::size_t at = 7; at + 3 < length; at += 1009)
            std::fill_n(one.begin() + static_cast<std::ptrdiff_t>(at), 3, format.invalidSample);
        samples.push_back(std::move(one));
    }
    return samples;
}

common::Result<record::SignalReader> openIn(const testsupport::TempDir& dir,
                                            const std::string& name) {
    const auto opened = record::openRecord(name, {dir.path().string()});
    if (!opened) return common::failure(opened.error);
    return record::SignalReader::open(*opened);
}

// Windows of random lengths walking forward from the start (now and then a
// step back), each decoded both ways.
void expectTheReadersSamples(record::SignalReader& reader, unsigned seed) {
    const std::optional<record::PlainSignalLayout> layout = reader.plainLayout(0);
    ASSERT_TRUE(layout);
    auto sequential = record::SequentialSignal::open(*layout);
    ASSERT_TRUE(sequential) << sequential.error;
    ASSERT_EQ(sequential->frameCount(), reader.length());
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int64_t> length(1, 40);
    std::uniform_int_distribution<std::int64_t> step(0, 700);
    std::vector<int> expected;
    std::vector<int> got;
    int windows = 0;
    for (std::int64_t first = 0; first < reader.length(); first += step(random), ++windows) {
        const std::int64_t end = std::min(reader.length(), first + length(random));
        const std::int64_t back = windows % 50 == 49 ? std::min<std::int64_t>(first, 5000) : 0;
        const std::int64_t from = first - back;
        ASSERT_TRUE(reader.readSignal(0, from, end, expected));
        ASSERT_TRUE(sequential->load(from, end));
        got.assign(static_cast<std::size_t>(end - from), 0);
        sequential->decode(from, end, got.data());
        ASSERT_EQ(got, expected) << "frames " << from << " to " << end;
        // A part of the load on its own, as a beat's window and the beat are.
        const std::int64_t last = end - 1;
        int one = 0;
        sequential->decode(last, end, &one);
        ASSERT_EQ(one, expected.back());
    }
    EXPECT_GT(windows, 100);
    // The very end of the file.
    ASSERT_TRUE(reader.readSignal(0, reader.length() - 1, reader.length(), expected));
    ASSERT_TRUE(sequential->load(reader.length() - 1, reader.length()));
    int lastSample = 0;
    sequential->decode(reader.length() - 1, reader.length(), &lastSample);
    EXPECT_EQ(lastSample, expected.front());
}

struct WrittenLayout {
    const char* name;
    std::vector<record::SignalSpec> signals;
    std::size_t frames;
};

// ctest lists a case by its name, not by its bytes.
void PrintTo(const WrittenLayout& c, std::ostream* out) { *out << c.name; }

class SequentialSignalOfWrittenRecord : public ::testing::TestWithParam<WrittenLayout> {};

TEST_P(SequentialSignalOfWrittenRecord, DecodesWhatTheSignalReaderReads) {
    const WrittenLayout& layout = GetParam();
    testsupport::TempDir dir;
    record::RecordHeader header = headerOf("rec", layout.signals);
    const Samples samples = noise(header, layout.frames, 11);
    record::setSampleSummaries(header, samples);
    const auto written = record::writeRecord(dir.path().string(), header, samples);
    ASSERT_TRUE(written) << written.error;
    auto reader = openIn(dir, "rec");
    ASSERT_TRUE(reader) << reader.error;
    expectTheReadersSamples(*reader, 5);
}

// Long enough to cross the borders of the reader's blocks several times.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SequentialSignalOfWrittenRecord,
    ::testing::Values(
        WrittenLayout{"TwoSignals212",
                      {signalIn("rec.dat", 212), signalIn("rec.dat", 212)},
                      150000},
        WrittenLayout{"ThreeSignals212PairsAcrossFrames",
                      {signalIn("rec.dat", 212), signalIn("rec.dat", 212),
                       signalIn("rec.dat", 212)},
                      120000},
        WrittenLayout{"One212", {signalIn("rec.dat", 212)}, 200001},
        WrittenLayout{"Format16WithAnOffset",
                      {signalIn("rec.dat", 16, 37), signalIn("rec.dat", 16, 37)},
                      70000},
        WrittenLayout{"Format61", {signalIn("rec.dat", 61)}, 90000},
        WrittenLayout{"Format160", {signalIn("rec.dat", 160), signalIn("b.dat", 16)}, 90000},
        WrittenLayout{"Format80",
                      {signalIn("rec.dat", 80), signalIn("rec.dat", 80), signalIn("rec.dat", 80)},
                      100000}),
    [](const ::testing::TestParamInfo<WrittenLayout>& info) {
        return std::string(info.param.name);
    });

// The formats that the library reads but does not write: random bytes.
class SequentialSignalOfReadOnlyFormat : public ::testing::TestWithParam<int> {};

TEST_P(SequentialSignalOfReadOnlyFormat, DecodesWhatTheSignalReaderReads) {
    testsupport::TempDir dir;
    const int format = GetParam();
    record::RecordHeader header =
        headerOf("rec", {signalIn("rec.dat", format), signalIn("rec.dat", format)});
    std::mt19937 random(3);
    std::string bytes(400001, '\0');  // the last group cut short
    for (char& byte : bytes) byte = static_cast<char>(random());
    testsupport::writeFile(dir / "rec.dat", bytes);
    testsupport::writeFile(dir / "rec.hea", record::formatHeader(header));
    auto reader = openIn(dir, "rec");
    ASSERT_TRUE(reader) << reader.error;
    expectTheReadersSamples(*reader, 9);
}

INSTANTIATE_TEST_SUITE_P(Formats, SequentialSignalOfReadOnlyFormat,
                         ::testing::Values(24, 32, 310, 311));

TEST(SequentialSignal, DecodesEveryFormatAsItsGroupsDecode) {
    std::mt19937 random(1);
    std::vector<std::uint8_t> bytes(600);
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
    // Invalid values among the random ones.
    bytes[0] = 0x00;
    bytes[1] = 0x88;
    bytes[2] = 0x00;
    bytes[6] = 0x00;
    bytes[7] = 0x80;
    std::vector<const record::SignalFormat*> all;
    for (const record::SignalFormat& format : record::signalFormats) all.push_back(&format);
    for (const record::SignalFormat& format : record::readOnlySignalFormats)
        if (format.packing != record::Packing::flac) all.push_back(&format);
    for (const record::SignalFormat* format : all) {
        const std::size_t groups = bytes.size() / static_cast<std::size_t>(format->bytesPerGroup);
        std::vector<int> stream(groups * static_cast<std::size_t>(format->samplesPerGroup));
        record::decodeGroupsInto(*format, bytes.data(), groups, stream.data());
        for (std::size_t first = 0; first < 7; ++first)
            for (std::size_t step = 1; step <= 5; ++step) {
                const std::size_t count = (stream.size() - first - 1) / step;
                std::vector<int> got(count);
                record::decodeEvery(*format, bytes.data(), first, step, count, got.data());
                for (std::size_t i = 0; i < count; ++i) {
                    const int sample = stream[first + i * step];
                    ASSERT_EQ(got[i],
                              sample == format->invalidSample ? record::invalidSampleMark : sample)
                        << "format " << format->code << ", first " << first << ", step " << step
                        << ", i " << i;
                }
            }
    }
}

TEST(SequentialSignal, TakesOnlyPlainLayouts) {
    struct Case {
        const char* what;
        record::SignalSpec signal0;
        bool plain;
    };
    record::SignalSpec skewed = signalIn("rec.dat", 16);
    skewed.skew = 2;
    record::SignalSpec oversampled = signalIn("rec.dat", 16);
    oversampled.samplesPerFrame = 2;
    const std::vector<Case> cases = {
        {"format 16", signalIn("rec.dat", 16), true}, {"skewed", skewed, false},
        {"two samples a frame", oversampled, false},  {"format 8", signalIn("rec.dat", 8), false},
        {"null signal", signalIn("~", 0), false},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        record::RecordHeader header = headerOf("rec", {c.signal0});
        testsupport::writeFile(dir / "rec.dat", std::string(64, '\1'));
        testsupport::writeFile(dir / "rec.hea", record::formatHeader(header));
        auto reader = openIn(dir, "rec");
        ASSERT_TRUE(reader) << c.what << ": " << reader.error;
        EXPECT_EQ(reader->plainLayout(0).has_value(), c.plain) << c.what;
    }
}

}  // namespace
