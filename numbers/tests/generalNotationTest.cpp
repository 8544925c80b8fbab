// The report's notation and the command line's "%.7g", with the examples the
// report and the sampler command are known by.
#include "numbers/generalNotation.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberText, ReportUsesSixSignificantDigitsInGeneralNotation) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.047584, "1.04758"},
        {1805.6, "1805.6"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {100000, "100000"},
        {1234567, "1.23457e+06"},
        {-1.5000000000000002, "-1.5"},
        {2.5000000745058054, "2.5"},
        {static_cast<double>(0.1f), "0.1"},
        {0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(numbers::reportNumber(c.value), c.text);
    }
}

TEST(NumberText, CommandLineUsesSevenSignificantDigitsOfTheWidenedFloat) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {1.044f, "1.044"},       {1.046584f, "1.046584"}, {1805.6f, "1805.6"},
        {1805.603f, "1805.603"}, {0.5f, "0.5"},           {12345678.0f, "1.234568e+07"},
        {0.00001f, "1e-05"},     {1234567.0f, "1234567"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(numbers::commandLineNumber(c.value), c.text);
    }
}

TEST(NumberText, MessagesGiveSinglePrecisionSampleNumbersExactly) {
    EXPECT_EQ(numbers::messageNumber(360), "360");
    EXPECT_EQ(numbers::messageNumber(650000), "650000");
    EXPECT_EQ(numbers::messageNumber(16777215), "16777215");
    EXPECT_EQ(numbers::messageNumber(static_cast<double>(360.5f)), "360.5");
}

}  // namespace
