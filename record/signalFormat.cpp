// Decoders and encoders of the signal formats' packings, with shifts and masks
// only, so that they do not depend on the machine's byte order.
#include "record/signalFormat.h"

#include <algorithm>
#include <string>

namespace record {

using common::failure;
using common::Result;
using common::success;

namespace {

constexpr unsigned byteMask = 0xFFu;
constexpr unsigned nibbleMask = 0x0Fu;
constexpr int bitsPerByte = 8;
constexpr int bitsPerNibble = 4;
constexpr int twelveBits = 12;
constexpr int sixteenBits = 16;

// The two's complement value of the low `bits` bits of raw (1 to 32 bits).
// The low bits move to the top of a 32-bit word and back down with the
// sign: two shifts, no branch (the decoders' inner step).
int signExtend(std::uint32_t raw, int bits) {
    const int unused = 32 - bits;
    return static_cast<std::int32_t>(raw << unused) >> unused;
}

constexpr int tenBits = 10;
constexpr int twentyFourBits = 24;
constexpr int thirtyTwoBits = 32;

std::uint32_t littleEndianWord(const std::uint8_t* bytes, int byteCount) {
    std::uint32_t word = 0;
    for (int b = byteCount - 1; b >= 0; --b) word = (word << bitsPerByte) | bytes[b];
    return word;
}

// Format 310: two 16-bit little-endian words w0 and w1 hold three samples.
// The first sample is bits 1..10 of w0, the second bits 1..10 of w1; the
// third takes its low five bits from bits 11..15 of w0 and its high five bits
// from bits 11..15 of w1. Bit 0 of each word is unused.
void decodeTenBitPairs(const std::uint8_t* group, int* out) {
    constexpr int fiveBits = 5;
    constexpr std::uint32_t tenBitMask = 0x3FFu;
    constexpr int highFiveShift = 11;
    const std::uint32_t w0 = littleEndianWord(group, 2);
    const std::uint32_t w1 = littleEndianWord(group + 2, 2);
    out[0] = signExtend((w0 >> 1) & tenBitMask, tenBits);
    out[1] = signExtend((w1 >> 1) & tenBitMask, tenBits);
    out[2] = signExtend((w0 >> highFiveShift) | ((w1 >> highFiveShift) << fiveBits), tenBits);
}

// Format 311: one 32-bit little-endian word holds three samples in bits
// 0..9, 10..19 and 20..29; bits 30 and 31 are unused.
void decodeTenBitWords(const std::uint8_t* group, int* out) {
    const std::uint32_t word = littleEndianWord(group, 4);
    out[0] = signExtend(word, tenBits);
    out[1] = signExtend(word >> tenBits, tenBits);
    out[2] = signExtend(word >> (2 * tenBits), tenBits);
}

unsigned offsetOf(const SignalFormat& format) {
    return format.offsetBinary ? 1u << (format.bitsPerSample - 1) : 0u;
}

// Format 212: samples a and b of a pair share three bytes.
//   byte 0: bits 7..0 of a
//   byte 1: bits 11..8 of b in its high nibble, bits 11..8 of a in its low nibble
//   byte 2: bits 7..0 of b
// Each sample is 12-bit two's complement.
void decodeTwelveBitPairs(const std::uint8_t* group, int* out) {
    const unsigned a = group[0] | ((group[1] & nibbleMask) << bitsPerByte);
    const unsigned b = group[2] | ((group[1] >> bitsPerNibble) << bitsPerByte);
    out[0] = signExtend(a, twelveBits);
    out[1] = signExtend(b, twelveBits);
}

// Writes the bytes of one pair; when b is absent (an odd count) the group ends
// after byte 1, whose high nibble is then 0.
void encodeTwelveBitPair(int a, const int* b, std::vector<std::uint8_t>& out) {
    const unsigned ua = static_cast<unsigned>(a);
    const unsigned ub = b ? static_cast<unsigned>(*b) : 0u;
    out.push_back(static_cast<std::uint8_t>(ua & byteMask));
    out.push_back(static_cast<std::uint8_t>(((ua >> bitsPerByte) & nibbleMask) |
                                            (((ub >> bitsPerByte) & nibbleMask) << bitsPerNibble)));
    if (b) out.push_back(static_cast<std::uint8_t>(ub & byteMask));
}

// Formats 16, 61 and 160: one sample in two bytes, the low byte first
// (little-endian) or last (big-endian); 16 and 61 are two's complement,
// 160 is offset binary (stored = sample + 32768).
int decodeSixteenBit(const SignalFormat& format, const std::uint8_t* group) {
    const bool little = format.byteOrder == ByteOrder::littleEndian;
    const unsigned low = little ? group[0] : group[1];
    const unsigned high = little ? group[1] : group[0];
    const unsigned stored = low | (high << bitsPerByte);
    return signExtend(stored - offsetOf(format), sixteenBits);
}

void encodeSixteenBit(const SignalFormat& format, int sample, std::vector<std::uint8_t>& out) {
    const unsigned stored = static_cast<unsigned>(sample) + offsetOf(format);
    const auto low = static_cast<std::uint8_t>(stored & byteMask);
    const auto high = static_cast<std::uint8_t>((stored >> bitsPerByte) & byteMask);
    if (format.byteOrder == ByteOrder::littleEndian) {
        out.push_back(low);
        out.push_back(high);
    } else {
        out.push_back(high);
        out.push_back(low);
    }
}

// Format 80: one sample in one byte, offset binary (stored = sample + 128).
int decodeEightBit(const SignalFormat& format, const std::uint8_t* group) {
    return signExtend(group[0] - offsetOf(format), bitsPerByte);
}

void encodeEightBit(const SignalFormat& format, int sample, std::vector<std::uint8_t>& out) {
    out.push_back(
        static_cast<std::uint8_t>((static_cast<unsigned>(sample) + offsetOf(format)) & byteMask));
}

}  // namespace

const SignalFormat* findSignalFormat(int code) {
    for (const SignalFormat& format : signalFormats)
        if (format.code == code) return &format;
    for (const SignalFormat& format : readOnlySignalFormats)
        if (format.code == code) return &format;
    return nullptr;
}

bool isWritable(const SignalFormat& format) {
    for (const SignalFormat& writable : signalFormats)
        if (writable.code == format.code) return true;
    return false;
}

int minSample(const SignalFormat& format) {
    return static_cast<int>(-(std::int64_t{1} << (format.bitsPerSample - 1)));
}

int maxSample(const SignalFormat& format) {
    return static_cast<int>((std::int64_t{1} << (format.bitsPerSample - 1)) - 1);
}

std::int64_t samplesInBytes(const SignalFormat& format, std::int64_t byteCount) {
    if (byteCount <= 0 || format.bytesPerGroup == 0) return 0;
    // A sample is whole once every byte that holds one of its bits is there.
    const std::int64_t groups = byteCount / format.bytesPerGroup;
    const std::int64_t rest = byteCount % format.bytesPerGroup;
    // A cut 310 group holds its first sample once its first word is there;
    // its second needs the second word whole.
    if (format.packing == Packing::tenBitPairs)
        return groups * format.samplesPerGroup + (rest >= 2);
    return groups * format.samplesPerGroup + rest * format.samplesPerGroup / format.bytesPerGroup;
}

std::int64_t bytesForSamples(const SignalFormat& format, std::int64_t sampleCount) {
    if (sampleCount <= 0 || format.samplesPerGroup == 0) return 0;
    const std::int64_t groups = sampleCount / format.samplesPerGroup;
    const std::int64_t rest = sampleCount % format.samplesPerGroup;
    return groups * format.bytesPerGroup +
           (rest * format.bytesPerGroup + format.samplesPerGroup - 1) / format.samplesPerGroup;
}

void decodeGroups(const SignalFormat& format, const std::uint8_t* bytes, std::size_t groupCount,
                  std::vector<int>& out) {
    if (format.bytesPerGroup == 0) return;  // FLAC: no groups
    const std::size_t start = out.size();
    out.resize(start + groupCount * static_cast<std::size_t>(format.samplesPerGroup));
    decodeGroupsInto(format, bytes, groupCount, out.data() + start);
}

namespace {

// The samples of one group of any packing but 212's pairs and FLAC.
void decodeGroup(const SignalFormat& format, const std::uint8_t* group, int* samples) {
    switch (format.packing) {
        case Packing::twelveBitPairs: decodeTwelveBitPairs(group, samples); break;
        case Packing::sixteenBit: *samples = decodeSixteenBit(format, group); break;
        case Packing::eightBit: *samples = decodeEightBit(format, group); break;
        case Packing::eightBitDifference: *samples = signExtend(group[0], bitsPerByte); break;
        case Packing::twentyFourBit:
            *samples = signExtend(littleEndianWord(group, 3), twentyFourBits);
            break;
        case Packing::thirtyTwoBit:
            *samples = signExtend(littleEndianWord(group, 4), thirtyTwoBits);
            break;
        case Packing::tenBitPairs: decodeTenBitPairs(group, samples); break;
        case Packing::tenBitWords: decodeTenBitWords(group, samples); break;
        case Packing::flac: break;  // no groups; see flacStream.h
    }
}

}  // namespace

void decodeGroupsInto(const SignalFormat& format, const std::uint8_t* bytes, std::size_t groupCount,
                      int* out) {
    const auto step = static_cast<std::size_t>(format.bytesPerGroup);
    // The most common packing has a loop of its own: no choice of packing
    // for each group.
    if (format.packing == Packing::twelveBitPairs) {
        for (std::size_t g = 0; g < groupCount; ++g)
            decodeTwelveBitPairs(bytes + g * step, out + 2 * g);
        return;
    }
    const auto perGroup = static_cast<std::size_t>(format.samplesPerGroup);
    for (std::size_t g = 0; g < groupCount; ++g)
        decodeGroup(format, bytes + g * step, out + g * perGroup);
}

void decodeEvery(const SignalFormat& format, const std::uint8_t* bytes, std::size_t first,
                 std::size_t step, std::size_t count, int* out) {
    // Only the samples asked for are decoded: the usual packings pick each
    // one's bytes straight; the rest decode its whole group.
    const int invalid = format.invalidSample;
    const auto marked = [invalid](int sample) {
        return sample == invalid ? invalidSampleMark : sample;
    };
    const auto bytesPerGroup = static_cast<std::size_t>(format.bytesPerGroup);
    if (format.packing == Packing::twelveBitPairs && step % 2 == 0) {
        // As decodeTwelveBitPairs: every sample is the same one of its pair.
        const std::uint8_t* group = bytes + first / 2 * bytesPerGroup;
        const std::size_t groupStep = step / 2 * bytesPerGroup;
        if (first % 2 == 0) {
            for (std::size_t i = 0; i < count; ++i, group += groupStep)
                out[i] = marked(
                    signExtend(group[0] | ((group[1] & nibbleMask) << bitsPerByte), twelveBits));
        } else {
            for (std::size_t i = 0; i < count; ++i, group += groupStep)
                out[i] = marked(signExtend(group[2] | ((group[1] >> bitsPerNibble) << bitsPerByte),
                                           twelveBits));
        }
        return;
    }
    std::size_t index = first;
    if (format.packing == Packing::sixteenBit) {
        for (std::size_t i = 0; i < count; ++i, index += step)
            out[i] = marked(decodeSixteenBit(format, bytes + index * bytesPerGroup));
        return;
    }
    const auto perGroup = static_cast<std::size_t>(format.samplesPerGroup);
    for (std::size_t i = 0; i < count; ++i, index += step) {
        int group[4];  // the most samples a group holds
        decodeGroup(format, bytes + index / perGroup * bytesPerGroup, group);
        out[i] = marked(group[index % perGroup]);
    }
}

Result<std::vector<std::uint8_t>> encodeSamples(const SignalFormat& format,
                                                const std::vector<int>& samples) {
    if (!isWritable(format))
        return failure("signal format " + std::to_string(format.code) + " is read only");
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] < minSample(format) || samples[i] > maxSample(format))
            return failure("sample " + std::to_string(i) + " (" + std::to_string(samples[i]) +
                           ") does not fit signal format " + std::to_string(format.code));
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(
        bytesForSamples(format, static_cast<std::int64_t>(samples.size()))));
    for (std::size_t i = 0; i < samples.size();
         i += static_cast<std::size_t>(format.samplesPerGroup)) {
        switch (format.packing) {
            case Packing::twelveBitPairs:
                encodeTwelveBitPair(samples[i], i + 1 < samples.size() ? &samples[i + 1] : nullptr,
                                    bytes);
                break;
            case Packing::sixteenBit: encodeSixteenBit(format, samples[i], bytes); break;
            case Packing::eightBit: encodeEightBit(format, samples[i], bytes); break;
            default: break;  // read only, refused above
        }
    }
    return success(std::move(bytes));
}

std::vector<int> interleaveFrames(const std::vector<std::vector<int>>& bySignal) {
    std::vector<int> stream;
    if (bySignal.empty()) return stream;
    std::size_t length = bySignal.front().size();
    for (const std::vector<int>& signal : bySignal) length = std::min(length, signal.size());
    stream.reserve(length * bySignal.size());
    for (std::size_t i = 0; i < length; ++i)
        for (const std::vector<int>& signal : bySignal) stream.push_back(signal[i]);
    return stream;
}

}  // namespace record
