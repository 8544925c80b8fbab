// Time strings to sample numbers: the forms people type, the rounding to the
// nearest sample, and the texts that must be refused.
#include "record/timeString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr double mitBihFrequency = 360.0;
constexpr std::int64_t mitBihLength = 650000;

TEST(TimeString, ResolvesEachFormToASampleNumber) {
    struct Case {
        const char* text;
        double frequency;
        std::int64_t expected;
    };
    // Expected values: seconds x frequency by hand, then + 0.5 and floor.
    const Case cases[] = {
        {"0:1.044", mitBihFrequency, 376},      // 375.84 -> 376
        {"0:1.047", mitBihFrequency, 377},      // 376.92 -> 377
        {"1.044", mitBihFrequency, 376},        // minutes may be left out
        {"0:0:1.044", mitBihFrequency, 376},    // and hours given
        {"0:1.046584", mitBihFrequency, 377},   // 376.77024
        {"0:1805.6", mitBihFrequency, 650016},  // past the record: resolving does not clip
        {"2:30", mitBihFrequency, 54000},       // 150 s
        {"1:0:0", mitBihFrequency, 1296000},    // 3600 s
        {"01:02:03.5", 100.0, 372350},          // 3723.5 s
        {"0", mitBihFrequency, 0},
        {".5", 250.0, 125},
        {"2.", 250.0, 500},
        {"0.25", 2.0, 1},  // 0.5 exactly rounds up
        {"0.2", 2.0, 0},   // 0.4
        {"0.75", 2.0, 2},  // 1.5 exactly rounds up
        {"s0", mitBihFrequency, 0},
        {"s123", mitBihFrequency, 123},
        {"s650000", mitBihFrequency, 650000},
        {"e", mitBihFrequency, mitBihLength},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto sample = record::parseTime(c.text, c.frequency, mitBihLength);
        ASSERT_TRUE(sample) << sample.error;
        EXPECT_EQ(*sample, c.expected);
    }
}

TEST(TimeString, RefusesTextThatIsNotATime) {
    const char* bad[] = {"",   "x",     "1:x",     "1:2:3:4", "-1",    "+1",   "1e3",
                         "s",  "s-1",   "s1.5",    "s 1",     "1.5:0", ":5",   "5:",
                         "::", "0:nan", "inf",     "1..2",    " 1",    "1 ",   "E",
                         "ee", "0:-1",  "1:2.5:3", "0x10",    "0:1,5", "s1e3", "e1"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        const auto timeSpec = record::parseTimeSpec(text);
        ASSERT_FALSE(timeSpec);
        EXPECT_EQ(timeSpec.error, std::string("bad time \"") + text +
                                      "\": a time is [[h:]m:]s (seconds may have a fraction), "
                                      "sN (sample N) or e (the record's end)");
    }
}

TEST(TimeString, RefusesTimesBeyondAnySampleNumber) {
    const std::string bad[] = {"s99999999999999999999", "s4611686018427387905",
                               "99999999999999999999999", std::string(400, '9'),
                               "0:" + std::string(400, '9') + ".5"};
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        const auto sample = record::parseTime(text, mitBihFrequency, mitBihLength);
        ASSERT_FALSE(sample);
        EXPECT_NE(sample.error.find("is out of range"), std::string::npos) << sample.error;
        EXPECT_LT(sample.error.size(), 100u);  // a huge text is cut in the message
        // A mistake on the command line, in samples as in seconds, which
        // only the frequency shows to be beyond every sample.
        EXPECT_EQ(sample.kind, common::FailureKind::usage);
    }
    EXPECT_TRUE(record::parseTime("s4611686018427387904", mitBihFrequency, mitBihLength));
}

TEST(TimeString, SeparatesSyntaxFromTheRecord) {
    const auto timeSpec = record::parseTimeSpec("e");
    ASSERT_TRUE(timeSpec);
    EXPECT_EQ(timeSpec->kind, record::TimeSpec::Kind::recordEnd);
    EXPECT_EQ(*record::resolveTime(*timeSpec, 500.0, 1234), 1234);
    const auto seconds = record::parseTimeSpec("1:2:3");
    ASSERT_TRUE(seconds);
    EXPECT_DOUBLE_EQ(seconds->seconds, 3723.0);
    EXPECT_FALSE(record::resolveTime(*seconds, 0.0, 10));
}

}  // namespace
