// Numbers read and written without the locale, and text made fit for a
// message: what each reader takes and refuses, the shortest text that reads
// back as the same double, and the cut and masking of quoted text.
#include "record/numberText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

using record::formatShortest;
using record::printable;
using record::quotable;
using record::readDecimal;
using record::readInteger;
using record::readInteger64;

// Refusal is an empty optional, never a 0 or the number at the front of the text: "12a" does not
// give 12. Leading zeros do not switch to octal, so "007" is 7.
TEST(NumberText, WholeNumbersAreDigitsWithAnOptionalMinusAndNothingElse) {
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t smallest = std::numeric_limits<std::int64_t>::min();
    const struct {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"12", 12},
        {"-12", -12},
        {"0", 0},
        {"007", 7},
        {"9223372036854775807", largest},
        {"-9223372036854775808", smallest},
        {"9223372036854775808", std::nullopt},  // one past the largest
        {"+12", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {" 12", std::nullopt},
        {"12 ", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"12a", std::nullopt},
    };
    for (const auto& c : cases) {
        // The added quotes make the empty text and the blanks in " 12" and "12 " visible in a
        // failure message.
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(readInteger64(c.text), c.value);
    }
}

// The refused numbers lie one step outside the range of a 32-bit int. They would fit in 64 bits,
// so they must be refused and not narrowed to a wrapped value.
TEST(NumberText, AnIntegerMustFitAnInt) {
    EXPECT_EQ(readInteger("2147483647"), 2147483647);
    EXPECT_EQ(readInteger("-2147483648"), std::numeric_limits<int>::min());
    EXPECT_EQ(readInteger("2147483648"), std::nullopt);
    EXPECT_EQ(readInteger("-2147483649"), std::nullopt);
    EXPECT_EQ(readInteger("x"), std::nullopt);
}

// Unlike the whole-number readers, this one takes a leading plus. One side of the point may be
// empty but not both, and an exponent needs at least one digit. Infinity, NaN and hexadecimal,
// which strtod would accept, are refused, and so is a value that would overflow to infinity.
TEST(NumberText, DecimalsAreFiniteNumbersInPlainOrExponentNotation) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"200", 200.0},
        {"-0.5", -0.5},
        {"+1.5", 1.5},
        {"1e3", 1000.0},
        {"1E-2", 0.01},
        {"1e+3", 1000.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"0.0001", 0.0001},
        {"", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"e3", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1.5.2", std::nullopt},
        {"1,5", std::nullopt},  // a decimal comma is no decimal point, whatever the locale
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"inf", std::nullopt},
        {"-infinity", std::nullopt},
        {"nan", std::nullopt},
        {"0x1p3", std::nullopt},
        {"1e999", std::nullopt},  // beyond the largest double
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // Compares exactly, with no tolerance, so the reader must round to the same double as the
        // compiler does for the literal.
        EXPECT_EQ(readDecimal(c.text), c.value);
    }
}

// The switch to exponent form depends on size: 123456789012345 has 15 digits and stays plain,
// while 1e15 would need 16.
TEST(NumberText, ShortestTextOfADouble) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {200, "200"},  // whole numbers as plain digits, never "2e+02"
        {0, "0"},
        {-3, "-3"},
        {123456789012345, "123456789012345"},
        {1e15, "1e+15"},  // from here on whole numbers take the exponent form
        {0.1, "0.1"},
        {-0.5, "-0.5"},
        {2.5e-05, "2.5e-05"},
        {0.1 + 0.2, "0.30000000000000004"},  // 17 digits where 16 do not read back
        {1.0 / 3.0, "0.3333333333333333"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatShortest(c.value), c.text);
    }
}

// The list includes both ends of the positive range, 5e-324 and 1.7976931348623157e308. The value
// 1e15 + 0.5 is exact in a double, so its half must survive although the number is past the point
// where whole numbers change form.
TEST(NumberText, ShortestTextReadsBackAsTheSameDouble) {
    for (const double value : {0.1, 1.0 / 3.0, 2.0 / 3.0, 1e-300, 5e-324, 1.7976931348623157e308,
                               -123.456, 360.0, 0.005, 1e15 + 0.5}) {
        SCOPED_TRACE(formatShortest(value));
        EXPECT_EQ(readDecimal(formatShortest(value)), value);
    }
}

TEST(NumberText, QuotedTextIsCutAfterFortyCharactersAndMasked) {
    const std::string forty(40, 'a');
    const struct {
        const char* name;
        std::string text;
        std::string quoted;
        std::string printed;
    } cases[] = {
        {"plain", "100.hea", "100.hea", "100.hea"},
        {"empty", "", "", ""},
        {"forty characters stay whole", forty, forty, forty},
        {"longer text is cut", forty + "bc", forty + "...", forty + "bc"},
        {"line break", "a\nb", "a?b", "a?b"},
        {"tab and carriage return", "a\tb\r", "a?b?", "a?b?"},
        {"escape and delete", "\x1b[2J\x7f", "?[2J?", "?[2J?"},
        {"bytes beyond ASCII", "\xc3\xa9", "??", "??"},
        {"a zero byte", std::string("a\0b", 3), "a?b", "a?b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(quotable(c.text), c.quoted);
        EXPECT_EQ(printable(c.text), c.printed);
    }
}

TEST(NumberText, DecimalDigitsAreZeroToNine) {
    for (char c = '0'; c <= '9'; ++c) EXPECT_TRUE(record::isDecimalDigit(c)) << c;
    // The characters '/' and ':' sit directly before '0' and after '9' in ASCII, so they catch a
    // range that is off by one. '\xb2' is a superscript two in Latin-1 and negative where char is
    // signed. Failures print the code, as some of these characters cannot be displayed.
    for (const char c : {'/', ':', 'a', ' ', '\0', '\xb2'})
        EXPECT_FALSE(record::isDecimalDigit(c)) << static_cast<int>(c);
}

}  // namespace
