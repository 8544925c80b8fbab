// FLAC signal files (formats 508, 516, 524) written with libFLAC's encoder in
// small blocks, read back whole, in windows that seek, in pieces that go on
// from the last block, and backwards.
#include "record/signalReader.h"

#include "tests/support/files.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#ifdef STANA_HAVE_FLAC
#include <FLAC/stream_encoder.h>
#endif

#include <string>
#include <vector>

namespace {

using Samples = std::vector<std::vector<int>>;

#ifdef STANA_HAVE_FLAC

// Writes bySignal as one FLAC channel per signal in blocks of 16 frames.
void writeFlac(const std::string& path, int bits, const Samples& bySignal) {
    // The settings must all be made before init_file, as the encoder refuses changes once it is
    // initialised.
    FLAC__StreamEncoder* encoder = FLAC__stream_encoder_new();
    ASSERT_NE(encoder, nullptr);
    const auto channels = static_cast<unsigned>(bySignal.size());
    // The first signal's length stands for all of them, so no other may be shorter.
    const std::size_t frames = bySignal.front().size();
    FLAC__stream_encoder_set_channels(encoder, channels);
    FLAC__stream_encoder_set_bits_per_sample(encoder, static_cast<unsigned>(bits));
    FLAC__stream_encoder_set_sample_rate(encoder, 250);
    // With blocks of 16, a file of 100 frames has seven blocks, the last holding only 4, so
    // windows can start and end inside a block.
    FLAC__stream_encoder_set_blocksize(encoder, 16);
    FLAC__stream_encoder_set_total_samples_estimate(encoder, frames);
    ASSERT_EQ(FLAC__stream_encoder_init_file(encoder, path.c_str(), nullptr, nullptr),
              FLAC__STREAM_ENCODER_INIT_STATUS_OK);
    std::vector<FLAC__int32> interleaved;
    // Goes frame by frame, one sample from each channel: {1, 2, 3} and {4, 5, 6} become 1, 4, 2,
    // 5, 3, 6.
    for (std::size_t i = 0; i < frames; ++i)
        for (const auto& signal : bySignal) interleaved.push_back(signal[i]);
    // The count is samples per channel, not the number of values in the array.
    EXPECT_TRUE(FLAC__stream_encoder_process_interleaved(encoder, interleaved.data(),
                                                         static_cast<unsigned>(frames)));
    // Finishing writes out the last, partly filled block and closes the file; without it the file
    // could not be read back whole.
    EXPECT_TRUE(FLAC__stream_encoder_finish(encoder));
    FLAC__stream_encoder_delete(encoder);
}

// Takes from up to but not including to, as readDigital does; from <= to <= the signal's length
// must hold.
Samples slice(const Samples& all, std::size_t from, std::size_t to) {
    Samples out;
    for (const auto& signal : all)
        out.emplace_back(signal.begin() + static_cast<std::ptrdiff_t>(from),
                         signal.begin() + static_cast<std::ptrdiff_t>(to));
    return out;
}

TEST(FlacSignal, ReadsEachFlacFormatWholeInWindowsAndInPieces) {
    struct Case {
        int code;
        int bits;
    };
    for (const Case c : {Case{508, 8}, Case{516, 16}, Case{524, 24}}) {
        SCOPED_TRACE(c.code);
        testsupport::TempDir dir;
        // For 8 bits the range is -128 to 127. The lowest value is the one read as invalid, so the
        // square wave's own floor is one higher, -127.
        const int low = -(1 << (c.bits - 1));
        const int high = (1 << (c.bits - 1)) - 1;
        // 100 frames of three signals: a ramp, a square wave between the
        // extremes with the invalid value in it, and a constant.
        Samples samples(3);
        for (int i = 0; i < 100; ++i) {
            samples[0].push_back(i - 50);
            samples[1].push_back(i % 7 == 3 ? low : (i % 2 ? high : low + 1));
            samples[2].push_back(5);
        }
        writeFlac((dir / "f.dat").string(), c.bits, samples);
        const std::string code = std::to_string(c.code);
        // Three signal lines name the same file, and each takes the next channel in order.
        testsupport::writeFile(dir / "f.hea", "f 3 250 100\nf.dat " + code + "\nf.dat " + code +
                                                  "\nf.dat " + code + "\n");
        // Only the square wave reaches the lowest value: the ramp goes down to -50 and the
        // constant stays at 5, so the other two signals are expected unchanged.
        Samples expected = samples;
        for (int& s : expected[1])
            if (s == low) s = record::invalidSampleMark;

        const auto opened = record::openRecord("f", {dir.path().string()});
        ASSERT_TRUE(opened) << opened.error;
        auto reader = record::SignalReader::open(*opened);
        ASSERT_TRUE(reader) << reader.error;
        EXPECT_EQ(reader->length(), 100);
        // One reader serves all the windows, so their order matters. 57 lies inside the block of
        // frames 48 to 63: {57, 90} has to go on from a block already partly used. {3, 5} then
        // jumps back, and {16, 32} is exactly one block.
        const std::pair<std::int64_t, std::int64_t> windows[] = {{0, 100},  {40, 57}, {57, 90},
                                                                 {90, 100}, {3, 5},   {0, 1},
                                                                 {99, 100}, {16, 32}};
        for (const auto& [first, end] : windows) {
            const auto window = reader->readDigital({0, 1, 2}, first, end);
            ASSERT_TRUE(window) << window.error;
            EXPECT_EQ(window->samples, slice(expected, static_cast<std::size_t>(first),
                                             static_cast<std::size_t>(end)))
                << "window " << first << " to " << end;
        }
    }
}

// Two signals of four samples per frame in one file: each channel holds
// four FLAC samples a frame. Frame t of signal k is FLAC samples 4t..4t+3 of
// channel k.
TEST(FlacSignal, SeveralSamplesPerFrameRunAlongEachChannel) {
    testsupport::TempDir dir;
    Samples channels(2);
    for (int i = 0; i < 40; ++i) {
        channels[0].push_back(i);
        channels[1].push_back(100 - 3 * i);
    }
    writeFlac((dir / "e.dat").string(), 16, channels);
    // Ten frames of four samples make the 40 per channel, and 62.5 frames a second times 4 is the
    // 250 the encoder was given.
    testsupport::writeFile(dir / "e.hea", "e 2 62.5 10\ne.dat 516x4\ne.dat 516x4\n");
    const auto opened = record::openRecord("e", {dir.path().string()});
    ASSERT_TRUE(opened) << opened.error;
    auto high = record::SignalReader::open(*opened, record::Resolution::high);
    ASSERT_TRUE(high) << high.error;
    // At high resolution, positions count single samples, so the length is 40 and not the header's
    // 10.
    EXPECT_EQ(high->length(), 40);
    const auto all = high->readDigital({0, 1}, 0, 40);
    ASSERT_TRUE(all) << all.error;
    EXPECT_EQ(all->samples, channels);
    // Starts within frame 1 and ends within frame 2, so the window need not keep to whole frames.
    // Sample 6 is 100 - 18 = 82, and sample 10 is 100 - 30 = 70.
    const auto middle = high->readDigital({1}, 6, 11);
    ASSERT_TRUE(middle) << middle.error;
    EXPECT_EQ(middle->samples, (Samples{{82, 79, 76, 73, 70}}));
    // Frame means, halves up: (0 + 1 + 2 + 3) / 4 = 1.5 -> 2; (100 + 97 + 94 + 91) / 4 = 95.5
    // -> 96.
    auto low = record::SignalReader::open(*opened);
    ASSERT_TRUE(low) << low.error;
    // The second frame rounds the same way: (4 + 5 + 6 + 7) / 4 = 5.5 -> 6, and (88 + 85 + 82 +
    // 79) / 4 = 83.5 -> 84.
    const auto frames = low->readDigital({0, 1}, 0, 2);
    ASSERT_TRUE(frames) << frames.error;
    EXPECT_EQ(frames->samples, (Samples{{2, 6}, {96, 84}}));
}

TEST(FlacSignal, AFileWithOtherChannelsThanTheHeaderSaysIsRefused) {
    testsupport::TempDir dir;
    writeFlac((dir / "f.dat").string(), 16, {{1, 2, 3}, {4, 5, 6}});
    testsupport::writeFile(dir / "f.hea", "f 1 250 3\nf.dat 516\n");
    const auto opened = record::openRecord("f", {dir.path().string()});
    ASSERT_TRUE(opened) << opened.error;
    const auto reader = record::SignalReader::open(*opened);
    ASSERT_FALSE(reader);
    EXPECT_EQ(reader.error, (dir / "f.dat").string() +
                                " has 2 FLAC channels, but the header gives it 1 signals of 1 "
                                "samples per frame in all");
    testsupport::writeFile(dir / "g.dat", "not FLAC");
    testsupport::writeFile(dir / "g.hea", "g 1 250 3\ng.dat 516\n");
    // The record itself opens, since its header is sound; the bad signal file is found when the
    // reader opens it.
    const auto notFlac = record::openRecord("g", {dir.path().string()});
    ASSERT_TRUE(notFlac) << notFlac.error;
    EXPECT_FALSE(record::SignalReader::open(*notFlac));
}

#else

TEST(FlacSignal, ThisBuildSaysItHasNoFlac) {
    EXPECT_FALSE(record::flacAvailable());
    // The test makes no x.dat, so the message has to come from the lack of a decoder, not from a
    // file that is not there.
    const auto stream = record::FlacStream::open("x.dat");
    ASSERT_FALSE(stream);
    EXPECT_EQ(stream.error, "cannot read FLAC signal file x.dat: this build has no FLAC decoder");
}

#endif

}  // namespace
