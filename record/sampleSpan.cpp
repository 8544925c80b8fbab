#include "record/sampleSpan.h"

#include "record/timeString.h"

#include <algorithm>

namespace record {

using common::failure;
using common::failureOf;
using common::Result;
using common::success;


Result<SampleSpan> resolveSpan(const SpanRequest& request, double samplingFrequency,
                               std::int64_t recordLength) {
    SampleSpan span{0, recordLength};
    if (request.fromTime) {
        const Result<std::int64_t> first =
            parseTime(*request.fromTime, samplingFrequency, recordLength);
        if (!first) return failureOf(first);
        if (*first > recordLength)
            return failure("start " + *request.fromTime + " (sample " + std::to_string(*first) +
                           ") is past the end of the record (" + std::to_string(recordLength) +
                           " samples)");
        span.first = *first;
    }
    if (request.toTime) {
        const Result<std::int64_t> end =
            parseTime(*request.toTime, samplingFrequency, recordLength);
        if (!end) return failureOf(end);
        span.end = std::min(*end, recordLength);
    }
    if (request.lengthInterval) {
        const Result<std::int64_t> count =
            parseTime(*request.lengthInterval, samplingFrequency, recordLength);
        if (!count) return failureOf(count);
        // first is within the record, so capping the count there keeps the
        // sum in range however large the interval.
        span.end = std::min(span.end, span.first + std::min(*count, recordLength - span.first));
    }
    return success(span);
}

}  // namespace record
