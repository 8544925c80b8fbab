// The record's clock: elapsed times and times of day as WFDB tells them, and
// times of day in brackets placed in a record.
#include "record/recordClock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using record::RecordClock;

// The hour field appears at 3600000 ms and not a millisecond before. Hours are then never folded
// into days: 90061001 ms is 25 h, 1 min and 1.001 s, so it reads 25:01:01.001. Minutes lose their
// leading zero only when they are the first field.
TEST(RecordClock, TellsElapsedTimeWithHoursOnlyFromTheFirstHour) {
    const struct {
        std::int64_t milliseconds;
        const char* text;
    } cases[] = {
        {0, "0:00.000"},        {3, "0:00.003"},          {1799003, "29:59.003"},
        {3599999, "59:59.999"}, {3600000, "1:00:00.000"}, {90061001, "25:01:01.001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(record::formatElapsed(c.milliseconds), c.text);
    }
    // 647641 samples at 360 Hz are 1799002.78 ms: the nearest millisecond.
    EXPECT_EQ(record::elapsedMilliseconds(647641, 360.0), 1799003);
}

TEST(RecordClock, TellsTheTimeOfDayAcrossMidnightMonthsAndLeapDays) {
    RecordClock clock;
    // 86398.5 s after midnight, so 1500 ms more lands exactly on 86400 s, which must read as
    // 00:00:00.000 and not 24:00:00.000. With no base day set, the text carries no date, even past
    // midnight.
    clock.baseSeconds = 23 * 3600 + 59 * 60 + 58.5;
    EXPECT_EQ(record::formatTimeOfDay(clock, 0), "[23:59:58.500]");
    EXPECT_EQ(record::formatTimeOfDay(clock, 1500), "[00:00:00.000]");
    // Each date probes one calendar rule: the year's end, a leap day in a century year divisible
    // by 400 (2000), none in one that is not (1900), and a year far ahead. The last case adds a
    // whole day to the 1500 ms, so it passes two midnights, from 31/01 to 02/02.
    const struct {
        const char* date;
        std::int64_t milliseconds;
        const char* text;
    } cases[] = {
        {"31/12/1999", 1500, "[00:00:00.000 01/01/2000]"},
        {"28/02/2000", 1500, "[00:00:00.000 29/02/2000]"},
        {"28/02/1900", 1500, "[00:00:00.000 01/03/1900]"},
        {"26/10/2137", 0, "[23:59:58.500 26/10/2137]"},
        {"31/01/1994", 1500 + record::millisecondsPerDay, "[00:00:00.000 02/02/1994]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        record::RecordHeader header;
        header.baseTime = "23:59:58.5";
        header.baseDate = c.date;
        // The result has two layers: the outer one fails on a bad header, the inner one is empty
        // when the header gives no base time. Hence the two assertions and the double dereference
        // below.
        const auto read = record::recordClock(header, "r.hea");
        ASSERT_TRUE(read) << read.error;
        ASSERT_TRUE(*read);
        EXPECT_EQ(record::formatTimeOfDay(**read, c.milliseconds), c.text);
    }
}

TEST(RecordClock, ReadsTheHeadersBaseTimeAndDateOrSaysWhatIsWrong) {
    record::RecordHeader header;
    // A header without a base time is no error: the read succeeds and holds no clock.
    const auto none = record::recordClock(header, "r.hea");
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    // An hour past 23, a field that is no number, a day that its year lacks and a date in another
    // order are all refused. The message starts with the file name passed in and quotes the text
    // that failed.
    const struct {
        const char* time;
        const char* date;
        const char* error;
    } bad[] = {
        {"25:00:00", "", "r.hea: bad base time \"25:00:00\""},
        {"8:x", "", "r.hea: bad base time \"8:x\""},
        {"8:00:00", "29/02/1900", "r.hea: bad base date \"29/02/1900\""},
        {"8:00:00", "1994-10-26", "r.hea: bad base date \"1994-10-26\""},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.error);
        header.baseTime = c.time;
        header.baseDate = c.date;
        const auto read = record::recordClock(header, "r.hea");
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error, c.error);
    }
}

// A record from 8:26:04 on 26/10/1994 at 125 Hz.
TEST(RecordClock, PlacesTimesOfDayInTheRecord) {
    RecordClock clock;
    clock.baseSeconds = 8 * 3600 + 26 * 60 + 4;
    // Days are counted from 01/01/1970 as day 0: 8766 days to 01/01/1994, and 298 more to 26
    // October.
    clock.baseDay = 9064;  // 26/10/1994
    // Six seconds at 125 Hz are 750 samples, and 0.008 s is exactly one. Two fields mean minutes
    // and seconds. An undated time earlier than the base time, 30364 s, is taken from the next
    // day, so [26:10], 1570 s, comes 57606 s into the record.
    const struct {
        const char* text;
        std::int64_t sample;
    } placed[] = {
        {"[8:26:10 26/10/1994]", 750},
        {"[08:26:04]", 0},
        {"[8:26:04.008]", 1},
        {"[26:10]", (86400 - 30364 + 1570) * 125},  // 0:26:10, the next day
        {"[8:26:04 27/10/1994]", 86400 * 125},
    };
    for (const auto& c : placed) {
        SCOPED_TRACE(c.text);
        const auto sample = record::resolveBracketedTime(c.text, clock, 125.0);
        ASSERT_TRUE(sample) << sample.error;
        EXPECT_EQ(*sample, c.sample);
    }
    // A dated time is not moved to the next day, so one second before the start is refused. Each
    // case carries its own clock, since the answer also depends on what the header gave: no clock
    // at all, or one without a day.
    const struct {
        const char* text;
        std::optional<RecordClock> clock;
        const char* error;
    } refused[] = {
        {"[8:26:03 26/10/1994]", clock,
         "time of day \"[8:26:03 26/10/1994]\" is before the start of the record"},
        {"[8:26:10]", std::nullopt,
         "time of day \"[8:26:10]\": the record's header gives no base time"},
        {"[8:26:10 26/10/1994]", RecordClock{clock.baseSeconds, std::nullopt},
         "time of day \"[8:26:10 26/10/1994]\": the record's header gives no base date; leave "
         "the date out"},
        {"[8:26:10", clock,
         "bad time of day \"[8:26:10\" (forms: [hh:mm:ss], [hh:mm:ss dd/mm/yyyy])"},
        {"[8:26:10 32/10/1994]", clock,
         "bad time of day \"[8:26:10 32/10/1994]\" (forms: [hh:mm:ss], [hh:mm:ss dd/mm/yyyy])"},
        {"[s10]", clock, "bad time of day \"[s10]\" (forms: [hh:mm:ss], [hh:mm:ss dd/mm/yyyy])"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        const auto sample = record::resolveBracketedTime(c.text, c.clock, 125.0);
        ASSERT_FALSE(sample);
        EXPECT_EQ(sample.error, c.error);
        // Malformed text and times that this record cannot place are all reported as the same kind
        // of failure.
        EXPECT_EQ(sample.kind, common::FailureKind::usage);
    }
}

}  // namespace
