// The clock of a record: the base time (and date) on its header's record
// line, so that a sample can be told as a time of day and a time of day in
// brackets, "[17:30:00 15/08/1994]", as a sample.
#pragma once

#include "common/result.h"
#include "record/header.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace record {

inline constexpr std::int64_t millisecondsPerDay = 24 * 60 * 60 * 1000;

struct RecordClock {
    double baseSeconds = 0.0;             // of the day, at sample 0
    std::optional<std::int64_t> baseDay;  // days from 1/1/1970, when the header gives a date
};

// The header's clock; none when it gives no base time. Fails, naming
// sourceName, on a base time or date that is not one ("25:00:00", "31/02/2003").
common::Result<std::optional<RecordClock>> recordClock(const RecordHeader& header,
                                                       const std::string& sourceName);

// Elapsed time in whole milliseconds as WFDB tells it: "0:00.000",
// "29:59.003", "1:00:00.000" (hours only from the first hour on).
std::string formatElapsed(std::int64_t milliseconds);

// The time of day of a moment milliseconds after the clock's sample 0, in
// brackets: "[08:26:04.008 26/10/1994]", or "[08:26:04.008]" without a date.
std::string formatTimeOfDay(const RecordClock& clock, std::int64_t milliseconds);

// A sample's distance from sample 0 in whole milliseconds, rounded to the
// nearest.
std::int64_t elapsedMilliseconds(std::int64_t sample, double samplingFrequency);

// True for a time that is written in brackets, a time of day.
bool isBracketedTime(std::string_view text);

struct TimeOfDay {
    double seconds = 0.0;             // of the day
    std::optional<std::int64_t> day;  // days from 1/1/1970, when a date is given
};

// "[h:m:s]" or "[h:m:s dd/mm/yyyy]" (the seconds may have a fraction, hours
// and minutes may be left out as in any time). Fails with the text quoted;
// the failure is a usage one.
common::Result<TimeOfDay> parseBracketedTime(std::string_view text);

// The sample of that time of day in a record of that clock. A time without a
// date is the first such time at or after the record's start; one with a
// date is that moment, and lies at or after the start. Fails (a usage
// failure) when there is no clock, when a date is given and the header has
// none, or when the moment lies before sample 0.
common::Result<std::int64_t> resolveBracketedTime(std::string_view text,
                                                  const std::optional<RecordClock>& clock,
                                                  double samplingFrequency);

}  // namespace record
