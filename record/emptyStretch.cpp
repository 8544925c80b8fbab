// An empty stretch from the times' text alone.
#include "record/emptyStretch.h"

#include "record/timeString.h"

namespace record {

using common::Result;


std::string emptyStretchMessage(const std::string& fromTime, const std::string& toTime) {
    return "the stretch -f " + fromTime + " -t " + toTime + " is empty: -t must come after -f";
}

bool isEmptyStretchMessage(const std::string& message) {
    const std::string start = "the stretch -f ";
    const std::string end = " is empty: -t must come after -f";
    return message.size() > start.size() + end.size() && message.compare(0, start.size(), start) == 0 &&
           message.compare(message.size() - end.size(), end.size(), end) == 0;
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
