// A setting is one number and nothing else up to the next blank.
#include "stana/settingText.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// A sign, an exponent and a missing digit run on one side of the point are accepted, while
// hexadecimal, nan, inf, a lone sign, the empty word and a number with letters after it give no
// value.
TEST(SettingValue, OneNumberOrNothing) {
    const struct {
        const char* word;
        bool isNumber;
        double value;
    } cases[] = {
        {"0.1", true, 0.1},  {"-2", true, -2},   {"+3", true, 3},    {"1e-3", true, 0.001},
        {".5", true, 0.5},   {"75.", true, 75},  {"0x10", false, 0}, {"7,5", false, 0},
        {"75bpm", false, 0}, {"1abc", false, 0}, {"abc", false, 0},  {"", false, 0},
        {"-", false, 0},     {"nan", false, 0},  {"inf", false, 0},  {"0,1", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const std::optional<double> value = stana::settingValue(c.word);
        ASSERT_EQ(value.has_value(), c.isNumber);
        // The assertion above ends the test on a mismatch, so the value is read only when there is
        // one.
        if (c.isNumber) {
            EXPECT_EQ(*value, c.value);
        }
    }
}

// A reading is offered only when swapping one comma yields a number: "7,5" gives "7.5", but
// "1,2,3" gives nothing.
TEST(SettingValue, DecimalCommaGetsItsReadingWithAPoint) {
    EXPECT_EQ(stana::decimalPointReading("7,5"), std::optional<std::string>("7.5"));
    EXPECT_EQ(stana::decimalPointReading("-0,25"), std::optional<std::string>("-0.25"));
    EXPECT_EQ(stana::decimalPointReading("1,2,3"), std::nullopt);
    EXPECT_EQ(stana::decimalPointReading("75bpm"), std::nullopt);
    EXPECT_EQ(stana::decimalPointReading("a,b"), std::nullopt);
}

TEST(SettingWord, StopsAtTheBlankAndLeavesItForThePause) {
    std::istringstream in("  0.1\t7,5\n75bpm x");
    EXPECT_EQ(stana::readSettingWord(in), "0.1");
    EXPECT_EQ(stana::readSettingWord(in), "7,5");
    EXPECT_EQ(stana::readSettingWord(in), "75bpm");
    // The blank that ends a word stays in the stream, so peek still sees it.
    EXPECT_EQ(in.peek(), ' ');
    EXPECT_EQ(stana::readSettingWord(in), "x");
    EXPECT_TRUE(in.eof());
    // At the end of input the word is empty, which settingValue refuses.
    EXPECT_EQ(stana::readSettingWord(in), "");
}

}  // namespace
