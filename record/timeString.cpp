// Reading `[[h:]m:]s`, `sN` and `e` and rounding seconds to the nearest sample.
#include "record/timeString.h"

#include "common/messageText.h"
#include "numbers/decimalText.h"

#include <cmath>
#include <optional>
#include <string>

namespace record {

using common::Failure;
using common::failure;
using common::Result;
using common::success;

namespace {

constexpr char sampleNumberPrefix = 's';
constexpr std::string_view recordEndText = "e";
constexpr char fieldSeparator = ':';
constexpr std::size_t maxFields = 3;  // hours, minutes, seconds
constexpr double secondsPerMinute = 60.0;
constexpr double secondsPerHour = 3600.0;

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!numbers::isDecimalDigit(c)) return false;
    return true;
}

// Digits with at most one '.', and at least one digit.
bool isSecondsField(std::string_view text) {
    bool seenDigit = false;
    bool seenPoint = false;
    for (char c : text) {
        if (numbers::isDecimalDigit(c)) {
            seenDigit = true;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            return false;
        }
    }
    return seenDigit;
}

// A time is typed on a command line: what is wrong with one is a usage error,
// and the message says what a time may be.
Failure badTime(std::string_view text) {
    return failure("bad time " + common::quoted(text) +
                       ": a time is [[h:]m:]s (seconds may have a fraction), sN (sample N) or "
                       "e (the record's end)",
                   common::FailureKind::usage);
}

Failure timeOutOfRange(std::string_view text) {
    return failure("time " + common::quoted(text) + " is out of range", common::FailureKind::usage);
}

Result<TimeSpec> parseClockTime(std::string_view text) {
    // One field more than a time has, to tell that there are too many.
    std::string_view fields[maxFields + 1];
    std::size_t fieldCount = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = text.find(fieldSeparator, start);
        fields[fieldCount++] =
            text.substr(start, colon == std::string_view::npos ? colon : colon - start);
        if (colon == std::string_view::npos || fieldCount > maxFields) break;
        start = colon + 1;
    }
    if (fieldCount > maxFields || !isSecondsField(fields[fieldCount - 1])) return badTime(text);
    // Hours and minutes are whole numbers; only the seconds have a fraction.
    const double unitSeconds[] = {secondsPerHour, secondsPerMinute, 1.0};
    const std::size_t firstUnit = maxFields - fieldCount;
    double seconds = 0.0;
    for (std::size_t i = 0; i < fieldCount; ++i) {
        if (i + 1 < fieldCount && !allDigits(fields[i])) return badTime(text);
        const std::optional<double> value = numbers::readDecimal(fields[i]);
        if (!value) return timeOutOfRange(text);
        seconds += *value * unitSeconds[firstUnit + i];
    }
    TimeSpec timeSpec;
    timeSpec.kind = TimeSpec::Kind::seconds;
    timeSpec.seconds = seconds;
    return success(timeSpec);
}

}  // namespace

Result<TimeSpec> parseTimeSpec(std::string_view text) {
    if (text == recordEndText) {
        TimeSpec timeSpec;
        timeSpec.kind = TimeSpec::Kind::recordEnd;
        return success(timeSpec);
    }
    if (!text.empty() && text.front() == sampleNumberPrefix) {
        const std::string_view digits = text.substr(1);
        if (!allDigits(digits)) return badTime(text);
        const auto number = numbers::readInteger64(digits);
        if (!number || *number > maxSampleNumber) return timeOutOfRange(text);
        TimeSpec timeSpec;
        timeSpec.kind = TimeSpec::Kind::sampleNumber;
        timeSpec.sampleNumber = *number;
        return success(timeSpec);
    }
    return parseClockTime(text);
}

Result<std::int64_t> resolveTime(const TimeSpec& timeSpec, double samplingFrequency,
                                 std::int64_t recordLength) {
    switch (timeSpec.kind) {
        case TimeSpec::Kind::recordEnd: return success(recordLength);
        case TimeSpec::Kind::sampleNumber: return success(timeSpec.sampleNumber);
        case TimeSpec::Kind::seconds: break;
    }
    if (!(samplingFrequency > 0.0) || !std::isfinite(samplingFrequency))
        return failure("bad sampling frequency " + numbers::formatShortest(samplingFrequency));
    const double sample = std::floor(timeSpec.seconds * samplingFrequency + 0.5);
    // As a sample number beyond the largest is refused on the command line,
    // a time beyond it is a mistake on the command line too, one that only
    // the record's frequency shows.
    if (!(sample >= 0.0) || sample > static_cast<double>(maxSampleNumber))
        return failure("time of " + numbers::formatShortest(timeSpec.seconds) +
                           " s is out of range",
                       common::FailureKind::usage);
    return success(static_cast<std::int64_t>(sample));
}

Result<std::int64_t> parseTime(std::string_view text, double samplingFrequency,
                               std::int64_t recordLength) {
    const Result<TimeSpec> timeSpec = parseTimeSpec(text);
    if (!timeSpec) return common::failureOf(timeSpec);
    Result<std::int64_t> sample = resolveTime(*timeSpec, samplingFrequency, recordLength);
    if (!sample && samplingFrequency > 0.0) return timeOutOfRange(text);
    return sample;
}

}  // namespace record
