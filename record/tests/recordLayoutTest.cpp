// Records of every layout read from hand-made headers and signal files whose
// bytes are worked out by hand: the read-only formats, several samples per
// frame at both resolutions, skew, and multi-segment records of fixed and
// variable layout with gaps and null signals.
#include "record/signalReader.h"

#include "tests/support/files.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Samples = std::vector<std::vector<int>>;
using record::Resolution;
constexpr int mark = record::invalidSampleMark;

std::string bytesOf(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) bytes.push_back(static_cast<char>(v));
    return bytes;
}

// 16-bit little-endian samples, as a format 16 file holds them.
std::string format16(std::initializer_list<int> samples) {
    std::string bytes;
    for (int s : samples) {
        const auto u = static_cast<unsigned>(s);
        bytes.push_back(static_cast<char>(u & 0xFFu));
        bytes.push_back(static_cast<char>((u >> 8) & 0xFFu));
    }
    return bytes;
}

common::Result<record::SignalReader> openIn(const testsupport::TempDir& dir,
                                            const std::string& name,
                                            Resolution resolution = Resolution::low) {
    const auto opened = record::openRecord(name, {dir.path().string()});
    if (!opened) return common::failure(opened.error);
    return record::SignalReader::open(*opened, resolution);
}

// readSignal gives each signal alone what readDigital gives, for every
// window of a short record (every fifth start and length of a longer one),
// through one buffer that the reads share, forward and then back; a window
// that readDigital refuses it refuses alike.
void expectReadSignalAgrees(record::SignalReader& reader) {
    const std::int64_t length = reader.length();
    const std::int64_t step = length <= 40 ? 1 : 5;
    std::vector<std::pair<std::int64_t, std::int64_t>> windows;
    for (std::int64_t first = 0; first <= length; first += step)
        for (std::int64_t end = first; end <= length; end += step) windows.emplace_back(first, end);
    const auto backwards = windows;
    windows.insert(windows.end(), backwards.rbegin(), backwards.rend());
    for (std::size_t s = 0; s < reader.header().signals.size(); ++s) {
        std::vector<int> buffer{7, 7, 7};  // what a reused buffer may hold
        for (const auto& [first, end] : windows) {
            SCOPED_TRACE("signal " + std::to_string(s) + ", samples " + std::to_string(first) +
                         " to " + std::to_string(end));
            const auto window = reader.readDigital({static_cast<int>(s)}, first, end);
            const auto read = reader.readSignal(static_cast<int>(s), first, end, buffer);
            ASSERT_EQ(static_cast<bool>(read), static_cast<bool>(window));
            if (!window) {
                EXPECT_EQ(read.error, window.error);
                continue;
            }
            ASSERT_EQ(buffer, window->samples.front());
        }
    }
}

// Every sample of every signal, or the window first..end of them; each
// signal read alone through readSignal agrees.
Samples readAll(record::SignalReader& reader, std::int64_t first = 0, std::int64_t end = -1) {
    expectReadSignalAgrees(reader);
    std::vector<int> signals;
    for (std::size_t s = 0; s < reader.header().signals.size(); ++s)
        signals.push_back(static_cast<int>(s));
    const auto window = reader.readDigital(signals, first, end < 0 ? reader.length() : end);
    EXPECT_TRUE(window) << window.error;
    return window ? window->samples : Samples();
}

TEST(RecordLayout, ReadsTheReadOnlyFormatsFromBytesWorkedOutByHand) {
    struct Case {
        const char* name;
        std::string header;
        std::string bytes;
        Samples samples;
    };
    // 24 and 32: two's complement, low byte first; the most negative value
    // is the format's invalid mark.
    // 310, by hand: a = -5 = 0x3FB, b = 3 = 0x003, c = -200 = 0x338 (low five
    //   bits 0x18, high five 0x19). w0 = a << 1 | 0x18 << 11 = 0xC7F6,
    //   w1 = b << 1 | 0x19 << 11 = 0xC806 -> F6 C7 06 C8. Then a = -512
    //   (invalid), b = 0, c = 511 = 0x1FF: w0 = 0x400 | 0x1F << 11 = 0xFC00,
    //   w1 = 0x0F << 11 = 0x7800 -> 00 FC 00 78.
    // 311, by hand: word = a | b << 10 | c << 20 = 0x3FB | 0xC00 | 0x33800000
    //   = 0x33800FFB -> FB 0F 80 33.
    // 8: first differences from each signal's initial value (100 and -50),
    //   frame by frame: (0, 0), (+5, -5), (-128, +127).
    const Case cases[] = {
        {"24",
         "r 1 100\nr.dat 24\n",
         bytesOf({0x01, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0x56, 0x34, 0x12, 0x01, 0x00, 0x80, 0x00,
                  0x00, 0x80}),
         {{1, -2, 0x123456, -8388607, mark}}},
        {"32",
         "r 1 100\nr.dat 32\n",
         bytesOf({0x01, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0x80}),
         {{1, -2, 0x12345678, mark}}},
        {"310 one signal",
         "r 1 100\nr.dat 310\n",
         bytesOf({0xF6, 0xC7, 0x06, 0xC8, 0x00, 0xFC, 0x00, 0x78}),
         {{-5, 3, -200, mark, 0, 511}}},
        {"310 two signals, groups across frames",
         "r 2 100\nr.dat 310\nr.dat 310\n",
         bytesOf({0xF6, 0xC7, 0x06, 0xC8, 0x00, 0xFC, 0x00, 0x78}),
         {{-5, -200, 0}, {3, mark, 511}}},
        {"311", "r 1 100\nr.dat 311\n", bytesOf({0xFB, 0x0F, 0x80, 0x33}), {{-5, 3, -200}}},
        {"8 multiplexed",
         "r 2 100\nr.dat 8 200 8 0 100\nr.dat 8 200 8 0 -50\n",
         bytesOf({0x00, 0x00, 0x05, 0xFB, 0x80, 0x7F}),
         {{100, 105, -23}, {-50, -55, 72}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        testsupport::writeFile(dir / "r.hea", c.header);
        testsupport::writeFile(dir / "r.dat", c.bytes);
        auto reader = openIn(dir, "r");
        ASSERT_TRUE(reader) << reader.error;
        EXPECT_EQ(readAll(*reader), c.samples);
        // A window in the middle, then one before it (format 8 starts over).
        const auto length = static_cast<std::ptrdiff_t>(reader->length());
        Samples tail;
        for (const auto& signal : c.samples) tail.emplace_back(signal.begin() + 1, signal.end());
        EXPECT_EQ(readAll(*reader, 1, length), tail);
        Samples head;
        for (const auto& signal : c.samples) head.emplace_back(signal.begin(), signal.begin() + 1);
        EXPECT_EQ(readAll(*reader, 0, 1), head);
    }
}

// Frames of three signals in one format 16 file: s0 with two samples per
// frame, s1 with three, s2 with one.
class SeveralSamplesPerFrame : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::writeFile(dir / "f.hea", "f 3 100\nf.dat 16x2\nf.dat 16x3\nf.dat 16\n");
        testsupport::writeFile(dir / "f.dat", format16({2, 3, 1, 2, 2, 7,          //
                                                        -3, -2, -1, -2, -2, 8,     //
                                                        -32768, 4, 1, 1, 2, 9}));  //
    }
    testsupport::TempDir dir;
};

TEST_F(SeveralSamplesPerFrame, LowResolutionGivesEachFramesMeanRoundedHalfUp) {
    auto reader = openIn(dir, "f");
    ASSERT_TRUE(reader) << reader.error;
    EXPECT_EQ(reader->length(), 3);
    EXPECT_EQ(reader->ticksPerFrame(), 1);
    EXPECT_DOUBLE_EQ(reader->frequency(), 100.0);
    // s0: 2.5 -> 3, -2.5 -> -2, an invalid sample makes the mean invalid.
    // s1: 5/3 -> 2, -5/3 -> -2, 4/3 -> 1.
    EXPECT_EQ(readAll(*reader), (Samples{{3, -2, mark}, {2, -2, 1}, {7, 8, 9}}));
    EXPECT_EQ(readAll(*reader, 1, 2), (Samples{{-2}, {-2}, {8}}));
}

TEST_F(SeveralSamplesPerFrame, HighResolutionRepeatsTheSlowerSignalsSamples) {
    auto reader = openIn(dir, "f", Resolution::high);
    ASSERT_TRUE(reader) << reader.error;
    EXPECT_EQ(reader->length(), 9);
    EXPECT_EQ(reader->ticksPerFrame(), 3);
    EXPECT_DOUBLE_EQ(reader->frequency(), 300.0);
    // Tick j of a frame takes sample j * n / 3 of a signal with n per frame.
    EXPECT_EQ(readAll(*reader), (Samples{{2, 2, 3, -3, -3, -2, mark, mark, 4},
                                         {1, 2, 2, -1, -2, -2, 1, 1, 2},
                                         {7, 7, 7, 8, 8, 8, 9, 9, 9}}));
    // A window that starts and ends inside frames.
    EXPECT_EQ(readAll(*reader, 4, 8),
              (Samples{{-3, -2, mark, mark}, {-2, -2, 1, 1}, {8, 8, 9, 9}}));
}

TEST(RecordLayout, SkewShiftsASignalByItsFramesAndRunsOutInvalid) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "k.hea", "k 2 100\nk.dat 16:2\nk.dat 16\n");
    testsupport::writeFile(dir / "k.dat", format16({10, 20, 11, 21, 12, 22, 13, 23, 14, 24}));
    auto reader = openIn(dir, "k");
    ASSERT_TRUE(reader) << reader.error;
    EXPECT_EQ(reader->header().signals[0].skew, 2);
    EXPECT_EQ(readAll(*reader), (Samples{{12, 13, 14, mark, mark}, {20, 21, 22, 23, 24}}));
    EXPECT_EQ(readAll(*reader, 1, 3), (Samples{{13, 14}, {21, 22}}));
}

TEST(RecordLayout, FixedLayoutSegmentsWithAGapReadAcrossTheirBorders) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "m.hea", "m/3 2 100\nm1 3\n~ 2\nm2 2\n");
    testsupport::writeFile(dir / "m1.hea", "m1 2 100 3\nm1.dat 16\nm1.dat 16\n");
    testsupport::writeFile(dir / "m1.dat", format16({1, 10, 2, 20, 3, 30}));
    testsupport::writeFile(dir / "m2.hea", "m2 2 100 2\nm2.dat 212\nm2.dat 212\n");
    // 212: (4, 40) -> 04 20 28, (5, 50) -> 05 30 32.
    testsupport::writeFile(dir / "m2.dat", bytesOf({0x04, 0x00, 0x28, 0x05, 0x00, 0x32}));
    auto reader = openIn(dir, "m");
    ASSERT_TRUE(reader) << reader.error;
    EXPECT_EQ(reader->length(), 7);
    EXPECT_EQ(readAll(*reader),
              (Samples{{1, 2, 3, mark, mark, 4, 5}, {10, 20, 30, mark, mark, 40, 50}}));
    EXPECT_EQ(readAll(*reader, 2, 6), (Samples{{3, mark, mark, 4}, {30, mark, mark, 40}}));
    EXPECT_EQ(reader->segmentEnd(0), 3);
    EXPECT_EQ(reader->segmentEnd(3), 5);
    EXPECT_EQ(reader->segmentEnd(6), 7);

    // A master header's count rules: below the segments' sum it cuts the
    // record short, beyond it the frames no segment holds are invalid.
    testsupport::writeFile(dir / "short.hea", "short/2 2 100 4\nm1 3\nm2 2\n");
    auto cut = openIn(dir, "short");
    ASSERT_TRUE(cut) << cut.error;
    EXPECT_EQ(readAll(*cut), (Samples{{1, 2, 3, 4}, {10, 20, 30, 40}}));
    testsupport::writeFile(dir / "long.hea", "long/1 2 100 5\nm1 3\n");
    auto padded = openIn(dir, "long");
    ASSERT_TRUE(padded) << padded.error;
    EXPECT_EQ(readAll(*padded), (Samples{{1, 2, 3, mark, mark}, {10, 20, 30, mark, mark}}));
}

TEST(RecordLayout, VariableLayoutMatchesSignalsByDescription) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "v.hea", "v/4 3 100 6\nv_layout 0\nv1 2\n~ 1\nv2 3\n");
    testsupport::writeFile(
        dir / "v_layout.hea",
        "v_layout 3 100 0\n~ 0 100/mV 16 0 0 0 0 A\n~ 0 50(-128)/NU 8 0 0 0 0 B\n"
        "~ 0 10/mmHg 16 0 0 0 0 C\n");
    // Segment 1 holds C and A, in that order; segment 2 only B, in format 80
    // (stored = sample + 128; 0x00 is the invalid -128).
    testsupport::writeFile(dir / "v1.hea",
                           "v1 2 100 2\nv1.dat 16 10/mmHg 16 0 0 0 0 C\n"
                           "v1.dat 16 100/mV 16 0 0 0 0 A\n");
    testsupport::writeFile(dir / "v1.dat", format16({300, 1, 301, 2}));
    testsupport::writeFile(dir / "v2.hea", "v2 1 100 3\nv2.dat 80 50(-128)/NU 8 0 0 0 0 B\n");
    testsupport::writeFile(dir / "v2.dat", bytesOf({0x81, 0x00, 0x7F}));
    auto reader = openIn(dir, "v");
    ASSERT_TRUE(reader) << reader.error;
    EXPECT_EQ(reader->length(), 6);
    ASSERT_EQ(reader->header().signals.size(), 3u);
    EXPECT_EQ(reader->header().signals[2].units, "mmHg");
    EXPECT_EQ(readAll(*reader), (Samples{{1, 2, mark, mark, mark, mark},
                                         {mark, mark, mark, 1, mark, -1},
                                         {300, 301, mark, mark, mark, mark}}));
    EXPECT_EQ(readAll(*reader, 1, 4),
              (Samples{{2, mark, mark}, {mark, mark, 1}, {301, mark, mark}}));

    // A segment whose gain and baseline differ from the layout's is rescaled
    // to the layout's: A at 50 units per mV with baseline 10 gives
    // (s - 10) * 100 / 50 + 0, so 11 -> 2, 13 -> 6, and 8 -> -4.
    testsupport::writeFile(dir / "w.hea", "w/2 3 100 3\nv_layout 0\nw1 3\n");
    testsupport::writeFile(dir / "w1.hea", "w1 1 100 3\nw1.dat 16 50(10)/mV 16 0 0 0 0 A\n");
    testsupport::writeFile(dir / "w1.dat", format16({11, 13, 8}));
    auto rescaled = openIn(dir, "w");
    ASSERT_TRUE(rescaled) << rescaled.error;
    EXPECT_EQ(readAll(*rescaled), (Samples{{2, 6, -4}, {mark, mark, mark}, {mark, mark, mark}}));
}

TEST(RecordLayout, NullSignalsReadInvalid) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "n.hea", "n 2 100 2\n~ 0 200 12 0 0 0 0 gone\nn.dat 16\n");
    testsupport::writeFile(dir / "n.dat", format16({5, 6}));
    auto reader = openIn(dir, "n");
    ASSERT_TRUE(reader) << reader.error;
    EXPECT_EQ(readAll(*reader), (Samples{{mark, mark}, {5, 6}}));
}

TEST(RecordLayout, AMissingSegmentFailsWhenTheReadReachesIt) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "h.hea", "h/2 1 100\nh1 2\nlost 2\n");
    testsupport::writeFile(dir / "h1.hea", "h1 1 100 2\nh1.dat 16\n");
    testsupport::writeFile(dir / "h1.dat", format16({1, 2}));
    auto segmented = openIn(dir, "h");
    ASSERT_TRUE(segmented) << segmented.error;
    EXPECT_EQ(readAll(*segmented, 0, 2), (Samples{{1, 2}}));
    const auto window = segmented->readDigital({0}, 1, 3);
    ASSERT_FALSE(window);
    EXPECT_EQ(window.error, "cannot find lost.hea in the WFDB path (" + dir.path().string() + ")");
    // The signals of a fixed layout come from its first segment, so that one
    // must be there when the record is opened.
    testsupport::writeFile(dir / "g.hea", "g/2 1 100\n~ 2\nlost 2\n");
    EXPECT_FALSE(openIn(dir, "g"));
}

TEST(RecordLayout, ASignalThisBuildCannotDecodeIsRefusedOnlyWhenRead) {
    if (record::flacAvailable()) GTEST_SKIP() << "this build decodes every known format";
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "u.hea", "u 2 100 2\nu.dat 16\nu.flac 516 200 16 0 0 0 0 II\n");
    testsupport::writeFile(dir / "u.dat", format16({5, 6}));
    auto reader = openIn(dir, "u");
    ASSERT_TRUE(reader) << reader.error;
    const auto first = reader->readDigital({0}, 0, 2);
    ASSERT_TRUE(first) << first.error;
    EXPECT_EQ(first->samples, (Samples{{5, 6}}));
    const auto second = reader->readDigital({1}, 0, 2);
    ASSERT_FALSE(second);
    EXPECT_NE(second.error.find("signal 1 (II) is in FLAC format 516"), std::string::npos)
        << second.error;
}

}  // namespace
