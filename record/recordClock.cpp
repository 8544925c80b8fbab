// Base times and dates, and times of day in brackets, in whole days and
// seconds: no calendar of the system is asked, so no time zone or locale
// can change a line.
#include "record/recordClock.h"

#include "common/messageText.h"
#include "numbers/decimalText.h"
#include "record/timeString.h"

#include <cmath>

namespace record {

using common::failure;
using common::Result;
using common::success;

namespace {

constexpr std::int64_t secondsPerDay = 24 * 60 * 60;

// Days from 1/1/1970 of a date in the proleptic Gregorian calendar (the
// algorithm of H. Hinnant's civil calendar notes).
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
    std::int64_t year;
    int month;
    int day;
};

CivilDate civilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    return {era * 400 + yearOfEra + (month <= 2 ? 1 : 0), month, day};
}

bool isLeapYear(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(std::int64_t year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

bool allDigits(std::string_view text) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (!numbers::isDecimalDigit(c)) return false;
    return true;
}

// "dd/mm/yyyy" as days from 1/1/1970.
std::optional<std::int64_t> readDate(std::string_view text) {
    const std::size_t first = text.find('/');
    const std::size_t second = first == std::string_view::npos ? first : text.find('/', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const std::string_view dayText = text.substr(0, first);
    const std::string_view monthText = text.substr(first + 1, second - first - 1);
    const std::string_view yearText = text.substr(second + 1);
    if (!allDigits(dayText) || !allDigits(monthText) || !allDigits(yearText)) return std::nullopt;
    const int day = *numbers::readInteger(dayText);
    const int month = *numbers::readInteger(monthText);
    const std::int64_t year = *numbers::readInteger64(yearText);
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return std::nullopt;
    return daysFromCivil(year, month, day);
}

// "h:m:s" with a fraction of a second allowed, within one day: minutes and
// seconds after a colon are below 60, as on a clock.
std::optional<double> readTimeOfDay(std::string_view text) {
    const Result<TimeSpec> time = parseTimeSpec(text);
    if (!time || time->kind != TimeSpec::Kind::seconds) return std::nullopt;
    if (!(time->seconds < static_cast<double>(secondsPerDay))) return std::nullopt;
    for (std::size_t colon = text.find(':'); colon != std::string_view::npos;
         colon = text.find(':', colon + 1)) {
        const std::string_view field =
            text.substr(colon + 1, text.find(':', colon + 1) - colon - 1);
        const std::optional<double> value = numbers::readDecimal(field);
        if (!value || !(*value < 60.0)) return std::nullopt;
    }
    return time->seconds;
}

void appendTwoDigits(std::string& out, std::int64_t value) {
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

void appendThreeDigits(std::string& out, std::int64_t value) {
    out += static_cast<char>('0' + value / 100 % 10);
    appendTwoDigits(out, value % 100);
}

common::Failure badBracketedTime(std::string_view text) {
    return failure("bad time of day " + common::quoted(text) +
                       " (forms: [hh:mm:ss], [hh:mm:ss dd/mm/yyyy])",
                   common::FailureKind::usage);
}

}  // namespace

Result<std::optional<RecordClock>> recordClock(const RecordHeader& header,
                                               const std::string& sourceName) {
    if (header.baseTime.empty()) return success(std::optional<RecordClock>());
    const std::optional<double> seconds = readTimeOfDay(header.baseTime);
    if (!seconds) return failure(sourceName + ": bad base time " + common::quoted(header.baseTime));
    RecordClock clock;
    clock.baseSeconds = *seconds;
    if (!header.baseDate.empty()) {
        clock.baseDay = readDate(header.baseDate);
        if (!clock.baseDay)
            return failure(sourceName + ": bad base date " + common::quoted(header.baseDate));
    }
    return success(std::optional<RecordClock>(clock));
}

std::int64_t elapsedMilliseconds(std::int64_t sample, double samplingFrequency) {
    return static_cast<std::int64_t>(
        std::floor(static_cast<double>(sample) * 1000.0 / samplingFrequency + 0.5));
}

std::string formatElapsed(std::int64_t milliseconds) {
    const std::int64_t seconds = milliseconds / 1000;
    const std::int64_t hours = seconds / 3600;
    const std::int64_t minutes = seconds / 60 % 60;
    std::string text;
    if (hours > 0) {
        text = std::to_string(hours) + ":";
        appendTwoDigits(text, minutes);
    } else {
        text = std::to_string(minutes);
    }
    text += ':';
    appendTwoDigits(text, seconds % 60);
    text += '.';
    appendThreeDigits(text, milliseconds % 1000);
    return text;
}

std::string formatTimeOfDay(const RecordClock& clock, std::int64_t milliseconds) {
    const std::int64_t moment =
        static_cast<std::int64_t>(std::floor(clock.baseSeconds * 1000.0 + 0.5)) + milliseconds;
    const std::int64_t ofDay = moment % millisecondsPerDay;
    const std::int64_t seconds = ofDay / 1000;
    std::string text = "[";
    appendTwoDigits(text, seconds / 3600);
    text += ':';
    appendTwoDigits(text, seconds / 60 % 60);
    text += ':';
    appendTwoDigits(text, seconds % 60);
    text += '.';
    appendThreeDigits(text, ofDay % 1000);
    if (clock.baseDay) {
        const CivilDate date = civilFromDays(*clock.baseDay + moment / millisecondsPerDay);
        text += ' ';
        appendTwoDigits(text, date.day);
        text += '/';
        appendTwoDigits(text, date.month);
        text += '/';
        std::string year = std::to_string(date.year);
        while (year.size() < 4) year.insert(year.begin(), '0');
        text += year;
    }
    return text + "]";
}

bool isBracketedTime(std::string_view text) { return !text.empty() && text.front() == '['; }

Result<TimeOfDay> parseBracketedTime(std::string_view text) {
    if (text.size() < 3 || text.front() != '[' || text.back() != ']') return badBracketedTime(text);
    const std::string_view inside = text.substr(1, text.size() - 2);
    const std::size_t blank = inside.find(' ');
    TimeOfDay time;
    const std::optional<double> seconds = readTimeOfDay(inside.substr(0, blank));
    if (!seconds) return badBracketedTime(text);
    time.seconds = *seconds;
    if (blank != std::string_view::npos) {
        time.day = readDate(inside.substr(blank + 1));
        if (!time.day) return badBracketedTime(text);
    }
    return success(time);
}

Result<std::int64_t> resolveBracketedTime(std::string_view text,
                                          const std::optional<RecordClock>& clock,
                                          double samplingFrequency) {
    const Result<TimeOfDay> time = parseBracketedTime(text);
    if (!time) return common::failureOf(time);
    const std::string quoted = common::quoted(text);
    if (!clock)
        return failure("time of day " + quoted + ": the record's header gives no base time",
                       common::FailureKind::usage);
    double seconds = time->seconds - clock->baseSeconds;
    if (time->day) {
        if (!clock->baseDay)
            return failure("time of day " + quoted +
                               ": the record's header gives no base date; leave the date out",
                           common::FailureKind::usage);
        seconds += static_cast<double>((*time->day - *clock->baseDay) * secondsPerDay);
        if (seconds < 0.0)
            return failure("time of day " + quoted + " is before the start of the record",
                           common::FailureKind::usage);
    } else if (seconds < 0.0) {
        seconds += static_cast<double>(secondsPerDay);  // the next day's
    }
    TimeSpec sinceStart;
    sinceStart.kind = TimeSpec::Kind::seconds;
    sinceStart.seconds = seconds;
    return resolveTime(sinceStart, samplingFrequency, 0);
}

}  // namespace record
