// The built rdsamp on a FLAC signal file with a damaged block: the lines of
// the blocks before it are printed, exactly as from the sound file, then one
// line and status 2; no sample of the damaged block, nor of any after it, is
// printed, whether the damage breaks the block's checksum or its sync code.
#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

#ifdef STANA_HAVE_FLAC
#include <FLAC/stream_encoder.h>
#endif

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

#ifdef STANA_HAVE_FLAC

using testsupport::runShell;
using testsupport::ShellResult;

constexpr unsigned blockFrames = 4096;
constexpr unsigned totalFrames = 8 * blockFrames;

struct EncodedFile {
    std::string bytes;
    std::vector<std::size_t> blockOffsets;  // the byte where each block starts
};

FLAC__StreamEncoderWriteStatus keepBytes(const FLAC__StreamEncoder*, const FLAC__byte buffer[],
                                         std::size_t bytes, unsigned samples, unsigned,
                                         void* client) {
    auto& file = *static_cast<EncodedFile*>(client);
    // A block comes in one call with its samples; metadata with none.
    if (samples > 0) file.blockOffsets.push_back(file.bytes.size());
    file.bytes.append(reinterpret_cast<const char*>(buffer), bytes);
    return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
}

// One 16-bit channel in blocks of blockFrames: sample i is a ramp that
// never repeats within a block, so a block decoded as another's, or as
// silence, shows.
EncodedFile encodeRamp() {
    EncodedFile file;
    FLAC__StreamEncoder* encoder = FLAC__stream_encoder_new();
    FLAC__stream_encoder_set_channels(encoder, 1);
    FLAC__stream_encoder_set_bits_per_sample(encoder, 16);
    FLAC__stream_encoder_set_sample_rate(encoder, 250);
    FLAC__stream_encoder_set_blocksize(encoder, blockFrames);
    FLAC__stream_encoder_set_total_samples_estimate(encoder, totalFrames);
    FLAC__stream_encoder_init_stream(encoder, keepBytes, nullptr, nullptr, nullptr, &file);
    std::vector<FLAC__int32> samples;
    for (unsigned i = 0; i < totalFrames; ++i)
        samples.push_back(static_cast<FLAC__int32>(i % 20011) - 10000);
    FLAC__stream_encoder_process_interleaved(encoder, samples.data(), totalFrames);
    FLAC__stream_encoder_finish(encoder);
    FLAC__stream_encoder_delete(encoder);
    return file;
}

std::string linesOf(const std::string& text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t line = 0; line < count; ++line) end = text.find('\n', end) + 1;
    return text.substr(0, end);
}

std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(RdsampFlac, ADamagedBlockEndsTheOutputWithTheBlocksBeforeIt) {
    if (std::getenv("STANA_WINE")) GTEST_SKIP() << "the Windows programs are built without libFLAC";
    const EncodedFile sound = encodeRamp();
    ASSERT_EQ(sound.blockOffsets.size(), totalFrames / blockFrames);
    testsupport::TempDir dir;
    const std::string header = "f 1 250 " + std::to_string(totalFrames) + "\nf.dat 516\n";
    testsupport::writeFile(dir / "f.hea", header);
    testsupport::writeFile(dir / "f.dat", sound.bytes);
    const ShellResult clean =
        runShell("unset WFDB; " + testsupport::shellQuote(RDSAMP_PATH) + " -r f", dir.path());
    ASSERT_EQ(clean.status, 0) << clean.err;
    ASSERT_EQ(lineCount(clean.out), totalFrames);

    constexpr std::size_t damagedBlock = 5;
    const std::size_t damagedFrame = damagedBlock * blockFrames;
    struct Case {
        const char* name;
        std::size_t byteInBlock;  // from the block's start
        const char* args;
        std::size_t firstLine;  // of the clean output, the first one asked for
        std::size_t endLine;    // and the end of those asked for
    };
    const Case cases[] = {
        {"the block's samples (its checksum)", 100, "-r f", 0, totalFrames},
        {"the block's sync code", 0, "-r f", 0, totalFrames},
        {"a window from within the blocks before", 100, "-r f -f s9000", 9000, totalFrames},
        {"a window that starts in the damaged block", 100, "-r f -f s21000", 21000, totalFrames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string damaged = sound.bytes;
        damaged[sound.blockOffsets[damagedBlock] + c.byteInBlock] ^= 0x5a;
        testsupport::writeFile(dir / "f.dat", damaged);
        const ShellResult run =
            runShell("unset WFDB; " + testsupport::shellQuote(RDSAMP_PATH) + " " + c.args,
                     dir.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "rdsamp: cannot decode f.dat at frame " +
                               std::to_string(std::max(damagedFrame, c.firstLine)) + "\n");
        // What is printed is the clean output's lines from the first asked
        // for on, whole, and none of the damaged block or after it.
        const std::string asked = clean.out.substr(linesOf(clean.out, c.firstLine).size());
        const std::size_t printed = lineCount(run.out);
        EXPECT_EQ(run.out, linesOf(asked, printed));
        EXPECT_LE(c.firstLine + printed, std::max(damagedFrame, c.firstLine));
        // The blocks before the damaged one are there to be decoded: the
        // output holds them, up to the last piece that ends before it.
        if (c.firstLine < damagedFrame) {
            EXPECT_GT(printed, 0u);
        }
    }
    // A window that ends before the damaged block never reads it.
    const ShellResult before = runShell("unset WFDB; " + testsupport::shellQuote(RDSAMP_PATH) +
                                            " -r f -t s" + std::to_string(damagedFrame),
                                        dir.path());
    EXPECT_EQ(before.status, 0) << before.err;
    EXPECT_EQ(before.out, linesOf(clean.out, damagedFrame));
}

#else

TEST(RdsampFlac, ADamagedBlockEndsTheOutputWithTheBlocksBeforeIt) {
    if (std::getenv("STANA_WINE")) GTEST_SKIP() << "the Windows programs are built without libFLAC";
    GTEST_SKIP() << "this build reads no FLAC (Debian: libflac-dev)";
}

#endif

}  // namespace
