// Decoders and encoders of the signal formats' packings, with shifts and masks
// only, so that they do not depend on the machine's byte order.
#include "record/signalFormat.h"

#include <algorithm>
#include <string>

namespace record {
namespace {

constexpr unsigned byteMask = 0xFFu;
constexpr unsigned nibbleMask = 0x0Fu;
constexpr int bitsPerByte = 8;
constexpr int bitsPerNibble = 4;
constexpr int twelveBits = 12;
constexpr int sixteenBits = 16;

// The two's complement value of the low `bits` bits of raw.
int signExtend(unsigned raw, int bits) {
    const unsigned signBit = 1u << (bits - 1);
    const unsigned valueMask = (signBit << 1) - 1u;
    raw &= valueMask;
    return static_cast<int>(raw ^ signBit) - static_cast<int>(signBit);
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
    return nullptr;
}

int minSample(const SignalFormat& format) { return -(1 << (format.bitsPerSample - 1)); }

int maxSample(const SignalFormat& format) { return (1 << (format.bitsPerSample - 1)) - 1; }

std::int64_t samplesInBytes(const SignalFormat& format, std::int64_t byteCount) {
    if (byteCount <= 0) return 0;
    // A sample is whole once every byte that holds one of its bits is there.
    const std::int64_t groups = byteCount / format.bytesPerGroup;
    const std::int64_t rest = byteCount % format.bytesPerGroup;
    return groups * format.samplesPerGroup + rest * format.samplesPerGroup / format.bytesPerGroup;
}

std::int64_t bytesForSamples(const SignalFormat& format, std::int64_t sampleCount) {
    if (sampleCount <= 0) return 0;
    const std::int64_t groups = sampleCount / format.samplesPerGroup;
    const std::int64_t rest = sampleCount % format.samplesPerGroup;
    return groups * format.bytesPerGroup +
           (rest * format.bytesPerGroup + format.samplesPerGroup - 1) / format.samplesPerGroup;
}

void decodeGroups(const SignalFormat& format, const std::uint8_t* bytes, std::size_t groupCount,
                  std::vector<int>& out) {
    const std::size_t start = out.size();
    out.resize(start + groupCount * static_cast<std::size_t>(format.samplesPerGroup));
    int* next = out.data() + start;
    const auto step = static_cast<std::size_t>(format.bytesPerGroup);
    // One loop per packing, so that the choice is made once, not per group.
    switch (format.packing) {
        case Packing::twelveBitPairs:
            for (std::size_t g = 0; g < groupCount; ++g, next += 2) decodeTwelveBitPairs(bytes + g * step, next);
            break;
        case Packing::sixteenBit:
            for (std::size_t g = 0; g < groupCount; ++g) *next++ = decodeSixteenBit(format, bytes + g * step);
            break;
        case Packing::eightBit:
            for (std::size_t g = 0; g < groupCount; ++g) *next++ = decodeEightBit(format, bytes + g * step);
            break;
    }
}

Result<std::vector<std::uint8_t>> encodeSamples(const SignalFormat& format,
                                                const std::vector<int>& samples) {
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
