// An empty stretch from the times' text alone.
#include "record/emptyStretch.h"

#include "record/timeString.h"

namespace record {

using common::Result;

namespace {

std::string emptyStretchMessage(const std::string& fromTime, const std::string& toTime) {
    return "the stretch -f " + fromTime + " -t " + toTime + " is empty: -t must come after -f";
}

}  // namespace

common::Failure emptyStretchFailure(const std::string& fromTime, const std::string& toTime) {
    return common::failure(emptyStretchMessage(fromTime, toTime), common::FailureKind::usage);
}

std::optional<std::string> emptyStretchError(const std::optional<std::string>& fromTime,
                                             const std::optional<std::string>& toTime) {
    if (!fromTime || !toTime) return std::nullopt;
    const Result<TimeSpec> from = parseTimeSpec(*fromTime);
    const Result<TimeSpec> to = parseTimeSpec(*toTime);
    if (!from || !to) return std::nullopt;
    using Kind = TimeSpec::Kind;
    bool empty = false;
    if (from->kind == Kind::recordEnd) {
        empty = true;  // nothing lies at or after the end
    } else if (from->kind == Kind::seconds && to->kind == Kind::seconds) {
        empty = to->seconds <= from->seconds;
    } else if (from->kind == Kind::sampleNumber && to->kind == Kind::sampleNumber) {
        empty = to->sampleNumber <= from->sampleNumber;
    }
    if (!empty) return std::nullopt;
    return emptyStretchMessage(*fromTime, *toTime);
}

}  // namespace record
