// The stretch that -f, -t and -l ask for, against a record of known length.
#include "record/sampleSpan.h"
#include "record/timeString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using record::SpanRequest;

TEST(SampleSpan, ResolvesTheEdgesAsTheToolsDo) {
    const std::int64_t length = 1000;  // at 100 Hz: 10 s
    const std::string huge = "s" + std::to_string(record::maxSampleNumber);
    struct Case {
        const char* name;
        SpanRequest request;
        std::int64_t first;
        std::int64_t end;
    };
    const Case cases[] = {
        {"nothing asked: the whole record", {}, 0, 1000},
        {"seconds round to the nearest sample", {"0:0.015", "0:0.024", std::nullopt}, 2, 2},
        {"an end past the record stops at its end", {"s10", "1:00", std::nullopt}, 10, 1000},
        {"the earlier of -t and -l wins", {"s10", "s50", "s5"}, 10, 15},
        {"the earlier of -l and -t wins", {"s10", "s12", "s5"}, 10, 12},
        {"a start exactly at the end", {"e", std::nullopt, std::nullopt}, 1000, 1000},
        {"the largest interval from the end cannot overflow",
         {"e", std::nullopt, huge},
         1000,
         1000},
        {"the largest interval from the start", {std::nullopt, std::nullopt, huge}, 0, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto span = record::resolveSpan(c.request, 100.0, length);
        ASSERT_TRUE(span) << span.error;
        EXPECT_EQ(span->first, c.first);
        EXPECT_EQ(span->end, c.end);
    }
}

TEST(SampleSpan, RefusesAStartPastTheEnd) {
    const auto span = record::resolveSpan({"s1001", std::nullopt, std::nullopt}, 100.0, 1000);
    ASSERT_FALSE(span);
    EXPECT_EQ(span.error, "start s1001 (sample 1001) is past the end of the record (1000 samples)");
}

TEST(SampleSpan, HugeRecordAndHugeIntervalStayInRange) {
    // A header may claim 2^62 samples; start plus length must not overflow.
    const std::int64_t length = record::maxSampleNumber;
    const std::string huge = "s" + std::to_string(record::maxSampleNumber);
    const auto span = record::resolveSpan({"e", std::nullopt, huge}, 100.0, length);
    ASSERT_TRUE(span) << span.error;
    EXPECT_EQ(span->first, length);
    EXPECT_EQ(span->end, length);
}

}  // namespace
