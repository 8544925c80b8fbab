// A WFDB record header (RECORD.hea) as plain data: the record line and one
// line per signal, parsed from text and written back as text.
#pragma once

#include "common/result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace record {

// Rules of the header format for fields that a line leaves out.
inline constexpr double defaultSamplingFrequency = 250.0;  // samples per second
inline constexpr double defaultAdcGain = 200.0;            // ADC units per physical unit
inline constexpr const char* defaultUnits = "mV";
inline constexpr int defaultAdcZero = 0;
// Bounds that keep every sample, byte and time computation within 64 bits and
// every window of a fraction of a second within memory: a header beyond them
// is refused, naming its line.
inline constexpr double maxSamplingFrequency = 1e6;  // samples per second
inline constexpr std::int64_t maxSignalBytes = std::int64_t{1}
                                               << 60;  // byte offset, samples x bytes

// One signal line: `file format[+offset] [gain[(baseline)][/units] [adcres
// [adczero [initval [checksum [blocksize [description]]]]]]]`.
struct SignalSpec {
    std::string fileName;             // relative to the header's folder
    int format = 0;                   // signal format code, e.g. 212
    int samplesPerFrame = 1;          // `format xN`: samples of this signal in each frame
    int skew = 0;                     // `format:N`: the signal's samples lag N frames in the file
    std::int64_t byteOffset = 0;      // bytes to skip at the start of the file
    double adcGain = defaultAdcGain;  // never 0: an absent or zero gain reads as 200
    int baseline = defaultAdcZero;    // digital value of physical zero; absent = adcZero
    std::string units = defaultUnits;
    int adcResolution = 0;  // bits; 0 = not given
    int adcZero = defaultAdcZero;
    int initialValue = 0;  // value of the first sample
    int checksum = 0;      // 16-bit sum of all samples (see checksum16)
    int blockSize = 0;
    std::string description;  // the rest of the line, blanks included
    // The blanks that follow the description on its line, not in its
    // name, though WFDB's sampler prints them in its column headings.
    std::string descriptionTrailer;
};

// One segment line of a multi-segment record: `name nsamp`; a name of `~`
// is a gap of nsamp frames in which every signal is invalid.
struct SegmentSpec {
    std::string recordName;
    std::int64_t sampleCount = 0;  // frames
};
inline constexpr const char* gapSegmentName = "~";

// The record line: `name[/nseg] nsig [freq[/counterfreq[(basecount)]] [nsamp [basetime
// [basedate]]]]`.
struct RecordHeader {
    std::string recordName;
    double samplingFrequency = defaultSamplingFrequency;  // samples per second per signal
    double counterFrequency = 0.0;                        // 0 = not given
    double baseCounter = 0.0;
    std::int64_t sampleCount = 0;       // frames; 0 = up to the end of the signal files
    std::string baseTime;               // as written, e.g. "10:30:00"; empty = not given
    std::string baseDate;               // as written, e.g. "01/02/2003"; empty = not given
    std::vector<SignalSpec> signals;    // none in a multi-segment record's master header
    std::vector<SegmentSpec> segments;  // not empty only for a multi-segment record
    std::int64_t declaredSignalCount =
        0;                              // nsig of a master header (its segments hold the signals)
    std::vector<std::string> comments;  // text after each "#", in the order found
};

// Parses header text. sourceName names the text in messages:
// "100.hea:2: bad ADC gain \"2x0\"". A record name `name/N` makes it the
// master header of a multi-segment record, whose N lines after the record
// line are segment lines. Signal format codes that are no WFDB format are
// rejected here; whether a known format can be decoded is the reader's
// question.
common::Result<RecordHeader> parseHeader(std::string_view text, const std::string& sourceName);

// Header text that parseHeader reads back as the same header: the record line,
// one line per signal with every numeric field written, then the comments.
std::string formatHeader(const RecordHeader& header);

// A signal as messages name it: "signal 1 (V5)", or "signal 1" without a description.
std::string signalName(const RecordHeader& header, std::size_t signal);

// The checksum field of a signal: the sum of its samples as a 16-bit two's
// complement number.
int checksum16(const std::vector<int>& samples);

}  // namespace record
