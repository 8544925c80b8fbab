// The signal formats that the record library reads and writes: one table that
// describes each format, and the decoders and encoders of their packings.
#pragma once

#include "common/result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace record {

enum class ByteOrder { littleEndian, bigEndian };

// How samples are laid out in bytes; each packing has one decoder and one encoder.
enum class Packing {
    twelveBitPairs,  // two 12-bit samples in three bytes
    sixteenBit,      // one 16-bit sample in two bytes
    eightBit,        // one 8-bit sample in one byte
    // Read only:
    eightBitDifference,  // format 8: one signed 8-bit first difference in one byte
    twentyFourBit,       // one 24-bit sample in three bytes
    thirtyTwoBit,        // one 32-bit sample in four bytes
    tenBitPairs,         // format 310: three 10-bit samples in two 16-bit words
    tenBitWords,         // format 311: three 10-bit samples in one 32-bit word
    flac,                // formats 508, 516, 524: a FLAC stream, one channel per signal
};

struct SignalFormat {
    int code;  // as written in the header, e.g. 212
    Packing packing;
    int bytesPerGroup;    // a group is the smallest run of whole bytes ...
    int samplesPerGroup;  // ... that holds a whole number of samples
    int bitsPerSample;
    int invalidSample;    // the value that marks a sample as missing
    bool offsetBinary;    // stored value = sample + 2^(bits-1)
    ByteOrder byteOrder;  // of the bytes of one 16-bit sample
};

// Immutable: the one description of every supported format.
inline constexpr std::array<SignalFormat, 5> signalFormats{{
    {212, Packing::twelveBitPairs, 3, 2, 12, -2048, false, ByteOrder::littleEndian},
    {16, Packing::sixteenBit, 2, 1, 16, -32768, false, ByteOrder::littleEndian},
    {61, Packing::sixteenBit, 2, 1, 16, -32768, false, ByteOrder::bigEndian},
    {160, Packing::sixteenBit, 2, 1, 16, -32768, true, ByteOrder::littleEndian},
    {80, Packing::eightBit, 1, 1, 8, -128, true, ByteOrder::littleEndian},
}};

// Formats that the library reads but does not write. For format 8 a group
// decodes to differences, which the reader sums; a FLAC file has no groups
// (bytesPerGroup 0) and goes through flacStream.h.
inline constexpr std::array<SignalFormat, 8> readOnlySignalFormats{{
    {8, Packing::eightBitDifference, 1, 1, 8, -32768, false, ByteOrder::littleEndian},
    {24, Packing::twentyFourBit, 3, 1, 24, -8388608, false, ByteOrder::littleEndian},
    {32, Packing::thirtyTwoBit, 4, 1, 32, -2147483647 - 1, false, ByteOrder::littleEndian},
    {310, Packing::tenBitPairs, 4, 3, 10, -512, false, ByteOrder::littleEndian},
    {311, Packing::tenBitWords, 4, 3, 10, -512, false, ByteOrder::littleEndian},
    {508, Packing::flac, 0, 1, 8, -128, false, ByteOrder::littleEndian},
    {516, Packing::flac, 0, 1, 16, -32768, false, ByteOrder::littleEndian},
    {524, Packing::flac, 0, 1, 24, -8388608, false, ByteOrder::littleEndian},
}};

// Format 0: a null signal, with no file, whose every sample is invalid.
inline constexpr int nullSignalFormat = 0;

// The value that the record library gives every missing sample, whatever its
// format: a sample equal to its format's invalidSample, a sample of a null
// signal, of a gap between segments, or a skewed sample past the file's end.
inline constexpr int invalidSampleMark = -32768;

// The format with this code (written or read only), or nullptr when it is not supported.
const SignalFormat* findSignalFormat(int code);

int minSample(const SignalFormat& format);  // e.g. -2048 for 212
int maxSample(const SignalFormat& format);  // e.g. 2047 for 212

// Number of whole samples that byteCount bytes of this format hold.
std::int64_t samplesInBytes(const SignalFormat& format, std::int64_t byteCount);
// Number of bytes that sampleCount samples take, the last group cut short
// after its last sample's byte.
std::int64_t bytesForSamples(const SignalFormat& format, std::int64_t sampleCount);

// Whether the library can write this format (encodeSamples).
bool isWritable(const SignalFormat& format);

// Decodes groupCount whole groups starting at bytes; appends
// groupCount * samplesPerGroup samples to out.
void decodeGroups(const SignalFormat& format, const std::uint8_t* bytes, std::size_t groupCount,
                  std::vector<int>& out);
// The same into out, which has room for groupCount * samplesPerGroup samples.
void decodeGroupsInto(const SignalFormat& format, const std::uint8_t* bytes, std::size_t groupCount,
                      int* out);

// Samples first, first + step, ... (count of them) of the stream of
// samples whose group 0 starts at bytes, into out: one signal picked out of
// the frames of a file, decoding only its own samples where the packing
// allows. Every group that holds one of them is whole at bytes. A sample
// equal to the format's invalidSample is given as invalidSampleMark, as the
// readers of the record library give it.
void decodeEvery(const SignalFormat& format, const std::uint8_t* bytes, std::size_t first,
                 std::size_t step, std::size_t count, int* out);

// Encodes a stream of samples (several signals already interleaved frame by
// frame, see interleaveFrames) as the bytes of a signal file. Fails on a sample
// outside the format's range and on a format that is not writable.
common::Result<std::vector<std::uint8_t>> encodeSamples(const SignalFormat& format,
                                                        const std::vector<int>& samples);

// bySignal[k][i] is sample i of signal k; a longer signal is cut to the shortest.
// Gives the file order: sample 0 of every signal, then sample 1, and so on.
std::vector<int> interleaveFrames(const std::vector<std::vector<int>>& bySignal);

}  // namespace record
