// Times and intervals as people type them to the record tools: `[[h:]m:]s`
// (seconds with an optional fraction), `sN` (sample number N), `e` (the end of
// the record), turned into sample numbers.
#pragma once

#include "common/result.h"

#include <cstdint>
#include <string_view>

namespace record {

// The largest sample number that a time may stand for; leaves room to add an
// interval to a start without overflow.
inline constexpr std::int64_t maxSampleNumber = std::int64_t{1} << 62;

struct TimeSpec {
    enum class Kind { seconds, sampleNumber, recordEnd };
    Kind kind = Kind::seconds;
    double seconds = 0.0;           // Kind::seconds
    std::int64_t sampleNumber = 0;  // Kind::sampleNumber
};

// Reads the syntax only; needs no record. Fails on anything else, with the
// text quoted: "bad time \"1:x\"".
common::Result<TimeSpec> parseTimeSpec(std::string_view text);

// The sample number that timeSpec stands for in a record sampled at
// samplingFrequency with recordLength samples: floor(seconds * frequency + 0.5)
// for seconds, N for sN, recordLength for e. Fails when the result is beyond
// maxSampleNumber. The failures of a time's text, its syntax or its range in
// either form, are of FailureKind::usage: one status for one mistake.
common::Result<std::int64_t> resolveTime(const TimeSpec& timeSpec, double samplingFrequency,
                                         std::int64_t recordLength);

// parseTimeSpec and resolveTime in one step: "0:1.044" at 360 Hz is sample 376.
common::Result<std::int64_t> parseTime(std::string_view text, double samplingFrequency,
                                       std::int64_t recordLength);

}  // namespace record
