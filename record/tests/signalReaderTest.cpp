// Records written to a temporary folder and read back in windows: every
// format, signals sharing a file, byte offsets, short and missing files.
#include "record/signalReader.h"

#include "record/recordWriter.h"
#include "tests/support/files.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace {

using Samples = std::vector<std::vector<int>>;

record::SignalSpec signalIn(const std::string& fileName, int format,
                            const std::string& description = "") {
    record::SignalSpec signal;
    signal.fileName = fileName;
    signal.format = format;
    signal.description = description;
    return signal;
}

record::RecordHeader headerOf(const std::string& name, std::vector<record::SignalSpec> signals,
                              double frequency = 360.0) {
    record::RecordHeader header;
    header.recordName = name;
    header.samplingFrequency = frequency;
    header.signals = std::move(signals);
    return header;
}

// Writes the record into dir with the sample count set, as a record maker would.
void writeRecord(const testsupport::TempDir& dir, record::RecordHeader header,
                 const Samples& samples) {
    record::setSampleSummaries(header, samples);
    const auto written = record::writeRecord(dir.path().string(), header, samples);
    ASSERT_TRUE(written) << written.error;
}

common::Result<record::SignalReader> openIn(const testsupport::TempDir& dir,
                                            const std::string& name) {
    const auto opened = record::openRecord(name, {dir.path().string()});
    if (!opened) return common::failure(opened.error);
    return record::SignalReader::open(*opened);
}

// samples[k] from..to, for comparing with a window.
Samples slice(const Samples& samples, const std::vector<int>& signals, std::size_t from,
              std::size_t to) {
    Samples out;
    for (int s : signals) {
        const auto& all = samples[static_cast<std::size_t>(s)];
        out.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(from),
                         all.begin() + static_cast<std::ptrdiff_t>(to));
    }
    return out;
}

TEST(SignalReader, ReadsBackWindowsOfEveryFormat) {
    for (const record::SignalFormat& format : record::signalFormats) {
        SCOPED_TRACE(format.code);
        testsupport::TempDir dir;
        // Two signals in one file, five frames, so that 212 groups are whole
        // and the extremes and the invalid value of the format show up.
        const int low = record::minSample(format);
        const int high = record::maxSample(format);
        const Samples samples = {{0, high, low, -1, 1}, {high, 7, -7, low + 1, 0}};
        writeRecord(dir,
                    headerOf("r", {signalIn("r.dat", format.code), signalIn("r.dat", format.code)}),
                    samples);

        auto reader = openIn(dir, "r");
        ASSERT_TRUE(reader) << reader.error;
        EXPECT_EQ(reader->length(), 5);
        const std::pair<std::int64_t, std::int64_t> windows[] = {
            {0, 5}, {1, 4}, {3, 4}, {4, 5}, {2, 2}};
        for (const auto& [first, end] : windows) {
            const auto window = reader->readDigital({1, 0}, first, end);
            ASSERT_TRUE(window) << window.error;
            EXPECT_EQ(window->firstSample, first);
            // The format's invalid value comes back as the library's one mark.
            Samples expected = slice(samples, {1, 0}, static_cast<std::size_t>(first),
                                     static_cast<std::size_t>(end));
            for (auto& signal : expected)
                for (int& sample : signal)
                    if (sample == format.invalidSample) sample = record::invalidSampleMark;
            EXPECT_EQ(window->samples, expected) << "window " << first << " to " << end;
        }
    }
}

TEST(SignalReader, PairsThe212SamplesOfThreeSignalsAcrossFrames) {
    testsupport::TempDir dir;
    // Frames (0x101, 0x202, 0x303) and (0x404, 0x505, 0x606).
    const Samples samples = {{0x101, 0x404}, {0x202, 0x505}, {0x303, 0x606}};
    writeRecord(dir,
                headerOf("odd", {signalIn("odd.dat", 212), signalIn("odd.dat", 212),
                                 signalIn("odd.dat", 212)}),
                samples);
    // The file holds the stream 101 202 303 | 404 505 606 cut into the pairs
    // (101,202) (303,404) (505,606); a pair (a,b) is a's low byte, then b's
    // top nibble and a's top nibble, then b's low byte. By hand:
    // 01 21 02, 03 43 04, 05 65 06.
    EXPECT_EQ(testsupport::readFile(dir / "odd.dat"), "\x01\x21\x02\x03\x43\x04\x05\x65\x06");
    auto reader = openIn(dir, "odd");
    ASSERT_TRUE(reader) << reader.error;
    const auto second = reader->readDigital({0, 1, 2}, 1, 2);  // starts in the middle of a pair
    ASSERT_TRUE(second) << second.error;
    EXPECT_EQ(second->samples, (Samples{{0x404}, {0x505}, {0x606}}));
}

TEST(SignalReader, FindsTheLengthInTheFilesWhenTheHeaderGivesNone) {
    testsupport::TempDir dir;
    // One 212 signal of 5 samples: two whole groups and a cut one, 8 bytes.
    record::RecordHeader header = headerOf("short", {signalIn("short.dat", 212)});
    const Samples samples = {{10, 20, 30, 40, 50}};
    ASSERT_TRUE(record::writeRecord(dir.path().string(), header, samples));
    EXPECT_EQ(std::filesystem::file_size(dir / "short.dat"), 8u);
    auto reader = openIn(dir, "short");
    ASSERT_TRUE(reader) << reader.error;
    EXPECT_EQ(reader->length(), 5);
    EXPECT_EQ(reader->readDigital({0}, 3, 5)->samples, (Samples{{40, 50}}));
}

TEST(SignalReader, ReadsSignalsOfSeveralFilesWithByteOffsets) {
    testsupport::TempDir dir;
    record::SignalSpec a = signalIn("a.dat", 16);
    a.byteOffset = 7;
    record::SignalSpec b = signalIn("b.dat", 80);
    record::SignalSpec c = signalIn("a.dat", 16);
    c.byteOffset = 7;
    const Samples samples = {{100, 200, 300}, {-1, -2, -3}, {1000, 2000, 3000}};
    writeRecord(dir, headerOf("multi", {a, b, c}), samples);
    EXPECT_EQ(std::filesystem::file_size(dir / "a.dat"), 7u + 3 * 2 * 2);
    auto reader = openIn(dir, "multi");
    ASSERT_TRUE(reader) << reader.error;
    const auto window = reader->readDigital({2, 1, 0, 1}, 1, 3);
    ASSERT_TRUE(window) << window.error;
    EXPECT_EQ(window->samples, (Samples{{2000, 3000}, {-2, -3}, {200, 300}, {-2, -3}}));
}

TEST(SignalReader, ReadsTheEndOfALongRecordAsItsStart) {
    testsupport::TempDir dir;
    const int length = 200000;
    Samples samples(2);
    for (int i = 0; i < length; ++i) {
        samples[0].push_back(i % 4000 - 2000);
        samples[1].push_back((i * 7) % 4001 - 2000);
    }
    writeRecord(dir, headerOf("long", {signalIn("long.dat", 212), signalIn("long.dat", 212)}),
                samples);
    auto reader = openIn(dir, "long");
    ASSERT_TRUE(reader) << reader.error;
    for (std::size_t first : {std::size_t{0}, std::size_t{99999}, std::size_t{length - 3}}) {
        SCOPED_TRACE(first);
        const auto window = reader->readDigital({0, 1}, static_cast<std::int64_t>(first),
                                                static_cast<std::int64_t>(first + 3));
        ASSERT_TRUE(window) << window.error;
        EXPECT_EQ(window->samples, slice(samples, {0, 1}, first, first + 3));
    }
}

TEST(SignalReader, RefusesWindowsOutsideTheRecordAndUnknownSignals) {
    testsupport::TempDir dir;
    writeRecord(dir, headerOf("w", {signalIn("w.dat", 16)}), {{1, 2, 3, 4}});
    auto reader = openIn(dir, "w");
    ASSERT_TRUE(reader) << reader.error;
    const auto pastEnd = reader->readDigital({0}, 2, 5);
    ASSERT_FALSE(pastEnd);
    EXPECT_EQ(pastEnd.error, "samples 2 to 5 are not within the record's 4 samples");
    EXPECT_FALSE(reader->readDigital({0}, 3, 2));
    EXPECT_FALSE(reader->readDigital({0}, -1, 2));
    const auto noSignal = reader->readDigital({1}, 0, 1);
    ASSERT_FALSE(noSignal);
    EXPECT_EQ(noSignal.error, "no signal 1 in a record of 1 signals");
    EXPECT_TRUE(reader->readDigital({0}, 4, 4));
}

TEST(SignalReader, ReportsShortAndMissingSignalFiles) {
    testsupport::TempDir dir;
    record::RecordHeader header = headerOf("cut", {signalIn("cut.dat", 16)});
    writeRecord(dir, header, {{1, 2, 3, 4, 5, 6}});
    // Keep 3 whole samples and half of the fourth.
    testsupport::writeFile(dir / "cut.dat", testsupport::readFile(dir / "cut.dat").substr(0, 7));
    auto reader = openIn(dir, "cut");
    ASSERT_TRUE(reader) << reader.error;
    EXPECT_EQ(reader->length(), 6);  // as the header says
    EXPECT_EQ(reader->readDigital({0}, 1, 3)->samples, (Samples{{2, 3}}));
    const auto cut = reader->readDigital({0}, 2, 4);
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.error, "signal file " + (dir / "cut.dat").string() +
                             " is too short: it holds 3 samples of each signal, the record 6");

    std::filesystem::remove(dir / "cut.dat");
    const auto missing = openIn(dir, "cut");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error, "cannot open signal file " + (dir / "cut.dat").string());
}

TEST(SignalReader, RefusesAFileSharedBySignalsOfDifferentFormats) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "mixed.hea", "mixed 2 360\nm.dat 16\nm.dat 212\n");
    testsupport::writeFile(dir / "m.dat", std::string(12, '\0'));
    const auto reader = openIn(dir, "mixed");
    ASSERT_FALSE(reader);
    EXPECT_NE(reader.error.find("signal 1 shares m.dat with another signal but not its format"),
              std::string::npos)
        << reader.error;
}

TEST(SignalReader, ConvertsToPhysicalUnits) {
    record::SignalSpec signal = signalIn("x.dat", 212);
    signal.adcGain = 200.0;
    signal.baseline = 1024;
    EXPECT_DOUBLE_EQ(record::toPhysical(signal, 970), -0.27);  // (970 - 1024) / 200
    EXPECT_DOUBLE_EQ(record::toPhysical(signal, 1024), 0.0);
    EXPECT_TRUE(std::isnan(record::toPhysical(signal, -2048)));  // 212's invalid sample
    EXPECT_TRUE(record::isInvalidSample(signal, -2048));
    EXPECT_FALSE(record::isInvalidSample(signal, -2047));

    record::RecordHeader header = headerOf("p", {signal});
    record::DigitalWindow window;
    window.firstSample = 9;
    window.signals = {0};
    window.samples = {{1224, -2048}};
    const record::PhysicalWindow physical = record::toPhysical(header, window);
    EXPECT_EQ(physical.firstSample, 9);
    ASSERT_EQ(physical.values.size(), 1u);
    EXPECT_DOUBLE_EQ(physical.values[0][0], 1.0);
    EXPECT_TRUE(std::isnan(physical.values[0][1]));
}

TEST(SignalReader, ReadsAWindowInOneCall) {
    testsupport::TempDir dir;
    writeRecord(dir, headerOf("one", {signalIn("one.dat", 61)}), {{5, 6, 7}});
    const auto window = record::readDigital("one", {dir.path().string()}, {0}, 1, 3);
    ASSERT_TRUE(window) << window.error;
    EXPECT_EQ(window->samples, (Samples{{6, 7}}));
    EXPECT_FALSE(record::readDigital("none", {dir.path().string()}, {0}, 0, 1));
}

}  // namespace

namespace {

// Many windows of a three-signal 212 file (pairs that run across frames),
// in the orders a caller may read them: forward with gaps and overlaps as
// beats come, backward, and at random, so that the file's buffer is refilled
// in every way it can be.
TEST(SignalReader, ReadsWindowsInAnyOrder) {
    testsupport::TempDir dir;
    const int length = 300000;  // frames: 1.35 MB, beyond the file's largest refill
    Samples samples(3);
    for (int i = 0; i < length; ++i) {
        samples[0].push_back((i * 37) % 4095 - 2047);
        samples[1].push_back(2047 - (i * 11) % 4095);
        samples[2].push_back(i % 2 == 0 ? -2047 : i % 2000);
    }
    writeRecord(dir,
                headerOf("three", {signalIn("three.dat", 212), signalIn("three.dat", 212),
                                   signalIn("three.dat", 212)}),
                samples);
    auto reader = openIn(dir, "three");
    ASSERT_TRUE(reader) << reader.error;

    std::vector<std::pair<std::int64_t, std::int64_t>> windows;
    for (std::int64_t beat = 40; beat < length; beat += 257)
        windows.push_back({beat - 35, beat + 1});
    for (std::int64_t end = length; end > 5000; end -= 9973) windows.push_back({end - 5000, end});
    std::uint32_t state = 12345;  // a fixed pseudo-random walk over the record
    for (int i = 0; i < 300; ++i) {
        state = state * 1103515245u + 12345u;
        const std::int64_t first = static_cast<std::int64_t>(state % length);
        windows.push_back({first, std::min<std::int64_t>(length, first + static_cast<std::int64_t>(
                                                                             state % 70000))});
    }
    windows.push_back({0, length});
    windows.push_back({length, length});

    for (const auto& [first, end] : windows) {
        for (int signal = 0; signal < 3; ++signal) {
            const auto window = reader->readDigital({signal}, first, end);
            ASSERT_TRUE(window) << window.error;
            const std::vector<int>& one = window->samples.front();
            const auto& all = samples[static_cast<std::size_t>(signal)];
            ASSERT_TRUE(
                std::equal(one.begin(), one.end(), all.begin() + first, all.begin() + end) &&
                one.size() == static_cast<std::size_t>(end - first))
                << "signal " << signal << " from " << first << " to " << end;
        }
    }
    EXPECT_FALSE(reader->readDigital({0}, length - 1, length + 1));
}

}  // namespace

// Digits are a number first, so that "-s 1" is signal 1 even where another
// signal is described as "1"; a number past the last signal may still be a
// description.
TEST(FindSignal, ByNumberFromZeroElseByDescription) {
    record::OpenedRecord opened;
    opened.headerPath = "dir/rec.hea";
    opened.header = headerOf("rec", {signalIn("rec.dat", 212, "MLII"),
                                     signalIn("rec.dat", 212, "0"), signalIn("rec.dat", 212, "7")});
    const struct {
        const char* wanted;
        int signal;  // -1: refused
    } cases[] = {
        {"0", 0},  {"2", 2},   {"MLII", 0}, {"7", 2},     {"00", 0},
        {"3", -1}, {"V5", -1}, {"", -1},    {"mlii", -1}, {"-1", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wanted);
        const common::Result<int> found = record::findSignal(opened, c.wanted);
        if (c.signal < 0) {
            ASSERT_FALSE(found);
            EXPECT_EQ(found.error,
                      std::string("dir/rec.hea: record rec has no signal \"") + c.wanted + "\"");
        } else {
            ASSERT_TRUE(found) << found.error;
            EXPECT_EQ(*found, c.signal);
        }
    }
}

TEST(FindSignal, QuotesAWantedNameFitForAMessage) {
    record::OpenedRecord opened;
    opened.headerPath = "rec.hea";
    opened.header = headerOf("rec", {signalIn("rec.dat", 212, "MLII")});
    const common::Result<int> found = record::findSignal(opened, "V\n5");
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error, "rec.hea: record rec has no signal \"V?5\"");
}

TEST(RequireSignals, RefusesARecordWithoutSignalsNamingItsHeader) {
    record::OpenedRecord opened;
    opened.headerPath = "dir/rec.hea";
    opened.header = headerOf("rec", {});
    const common::Status none = record::requireSignals(opened);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error, "dir/rec.hea: record rec has no signals");
    opened.header = headerOf("rec", {signalIn("rec.dat", 212, "MLII")});
    EXPECT_TRUE(record::requireSignals(opened));
}
