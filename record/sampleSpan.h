// The stretch of a record that the tools' -f, -t and -l options ask for, with
// the same edge rules in every tool: an end past the record stops at its end,
// a start past it is an error.
#pragma once

#include "common/result.h"

#include <cstdint>
#include <optional>
#include <string>

namespace record {

struct SampleSpan {
    std::int64_t first = 0;
    std::int64_t end = 0;  // not included; end <= first is an empty stretch
};

struct SpanRequest {
    std::optional<std::string> fromTime;  // absent: the record's start
    std::optional<std::string> toTime;    // absent: the record's end
    std::optional<std::string>
        lengthInterval;  // at most this many samples; with toTime, the earlier end wins
};

common::Result<SampleSpan> resolveSpan(const SpanRequest& request, double samplingFrequency,
                                       std::int64_t recordLength);

}  // namespace record
