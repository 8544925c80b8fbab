// Plain decimals, the notation of the logs, that a spreadsheet reads under
// any locale.
#include "numbers/plainDecimal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

namespace {

TEST(PlainDecimal, ExactDecimalReadsBackAsTheSameValue) {
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {"float tenth", numbers::exactDecimal(0.1f), "0.1"},
        {"double tenth", numbers::exactDecimal(0.1), "0.1"},
        {"float widened", numbers::exactDecimal(static_cast<double>(0.1f)), "0.10000000149011612"},
        {"beat sample", numbers::exactDecimal(650000.0f), "650000"},
        {"half sample", numbers::exactDecimal(12345.5f), "12345.5"},
        {"negative", numbers::exactDecimal(-0.145f), "-0.145"},
        {"2^24", numbers::exactDecimal(16777216.0f), "16777216"},
        {"negative zero", numbers::exactDecimal(-0.0), "0"},
        {"small", numbers::exactDecimal(1e-7), "0.0000001"},
        {"large", numbers::exactDecimal(1.5e22), "15000000000000000000000"},
        {"third", numbers::exactDecimal(1.0 / 3), "0.3333333333333333"},
        {"beat time", numbers::exactDecimal(650000 * (1.0 / 360)), "1805.5555555555557"},
        {"not a number", numbers::exactDecimal(std::numeric_limits<double>::quiet_NaN()), ""},
        {"infinite float", numbers::exactDecimal(std::numeric_limits<float>::infinity()), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, c.expected);
    }
    // Never an exponent, and always the same value back.
    for (double value : {std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                         -123.456e-10, 28.620249999999999}) {
        const std::string text = numbers::exactDecimal(value);
        EXPECT_EQ(text.find_first_not_of("-0123456789."), std::string::npos) << text;
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    }
}

TEST(PlainDecimal, FixedAndTrimmedDecimals) {
    EXPECT_EQ(numbers::plainFixed(1234567.891, 2), "1234567.89");  // no thousands separator
    EXPECT_EQ(numbers::plainFixed(-0.0004, 3), "0.000");
    EXPECT_EQ(numbers::plainFixed(std::numeric_limits<double>::infinity(), 3), "");
    EXPECT_EQ(numbers::trimmedDecimal(4.0, 3), "4");
    EXPECT_EQ(numbers::trimmedDecimal(-1.50, 3), "-1.5");
    EXPECT_EQ(numbers::trimmedDecimal(-0.0001, 3), "0");
    EXPECT_EQ(numbers::trimmedDecimal(120, 0), "120");
}

}  // namespace
