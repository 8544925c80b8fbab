// Reading the sample value out of the sampler's answer, from small texts.
#include "stana/answerFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

// The value is the second number of the answer, and reading ends at the first entry that is no
// number: in "1.044 -" followed by "1.047 -0.35" the dash ends it, and the next line's value is
// not taken instead.
TEST(AnswerFile, SecondNumberOrNotANumber) {
    const double none = std::nan("");
    const struct {
        const char* name;
        const char* text;
        // Expected values go through float first: -0.345f widened differs from the double -0.345,
        // and the comparison below is exact.
        double value;
    } cases[] = {
        {"empty", "", none},
        {"one number without a line end", "1.044", none},
        {"one number with a line end", "1.044\n", none},
        {"two numbers without a line end", "1.044 -0.345", static_cast<double>(-0.345f)},
        {"two numbers with a line end", "1.044 -0.345\n", static_cast<double>(-0.345f)},
        {"two sample lines give the first sample", "      1.044\t  -0.345\n      1.047\t  -0.350\n",
         static_cast<double>(-0.345f)},
        {"exponent notation", "1.044 -3.45e-1\n", static_cast<double>(-0.345f)},
        {"invalid sample", "      1.044\t      -\n", none},
        {"invalid first sample, valid second", "1.044 -\n1.047 -0.35\n", none},
        {"first entry not a number", "time mV\n1.044 -0.345\n", none},
        {"decimal comma is not a decimal point", "1,044 0,5\n", none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream answer(c.text);
        const double value = stana::answerSampleValue(answer);
        // Not-a-number is unequal even to itself, so EXPECT_EQ could not confirm it.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(value)) << value;
        else
            EXPECT_EQ(value, c.value);
    }
}

}  // namespace
