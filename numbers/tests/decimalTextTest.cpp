// Numbers read and written without the locale: what each reader takes and
// refuses, and the shortest text that reads back as the same double.
#include "numbers/decimalText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace {

using numbers::formatShortest;
using numbers::readDecimal;
using numbers::readInteger;
using numbers::readInteger64;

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
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(numbers::readInteger64(c.text), c.value);
    }
}

TEST(NumberText, AnIntegerMustFitAnInt) {
    EXPECT_EQ(numbers::readInteger("2147483647"), 2147483647);
    EXPECT_EQ(numbers::readInteger("-2147483648"), std::numeric_limits<int>::min());
    EXPECT_EQ(numbers::readInteger("2147483648"), std::nullopt);
    EXPECT_EQ(numbers::readInteger("-2147483649"), std::nullopt);
    EXPECT_EQ(numbers::readInteger("x"), std::nullopt);
}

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
        EXPECT_EQ(numbers::readDecimal(c.text), c.value);
    }
}

// readDecimal reads most numbers by one multiplication or division of exact
// doubles and the rest through strtod: either way the value must be strtod's,
// to the last bit and the sign of zero, on each side of every bound of that
// fast path (2^53, 19 significant digits, 10^22) and on a pseudo-random sweep.
std::uint64_t bitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void expectReadAsStrtodReads(const std::string& text) {
    SCOPED_TRACE("\"" + text + "\"");
    const double expected = std::strtod(text.c_str(), nullptr);
    const std::optional<double> value = numbers::readDecimal(text);
    if (!std::isfinite(expected)) {
        EXPECT_FALSE(value);
        return;
    }
    ASSERT_TRUE(value);
    EXPECT_EQ(bitsOf(*value), bitsOf(expected)) << *value << " != " << expected;
}

TEST(NumberText, DecimalsReadToTheBitAsStrtodReadsThem) {
    const char* digitRuns[] = {
        "0",
        "1",
        "5",
        "12",
        "360",
        "1044",
        "00012",
        "100000",
        "999999999999999",
        "9007199254740991",  // 2^53 - 1
        "9007199254740992",  // 2^53
        "9007199254740993",  // 2^53 + 1: not a double
        "1234567890123456789",
        "9999999999999999999",  // 19 digits, above 2^53
        "12345678901234567890",
        "1000000000000000000000",
        "17976931348623157",
        "4940656458412465",
    };
    const char* exponents[] = {"",     "e0",   "e+5",  "e-5",  "E22",  "e23",   "e-22",
                               "e-23", "e-30", "e300", "e308", "e309", "e-320", "e-400"};
    for (const char* digits : digitRuns) {
        const std::string run = digits;
        for (std::size_t point = 0; point <= run.size(); ++point) {
            const std::string number =
                point == run.size() ? run : run.substr(0, point) + "." + run.substr(point);
            for (const char* exponent : exponents)
                for (const char* sign : {"", "-", "+"})
                    expectReadAsStrtodReads(sign + number + exponent);
        }
    }
    // Digit runs of 1 to 22 digits, a point anywhere or nowhere, an exponent
    // of -30 to 30 or none (a linear congruential generator, fixed seed).
    std::uint64_t state = 0x2545F4914F6CDD1Dull;
    const auto next = [&](std::uint64_t bound) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return (state >> 33) % bound;
    };
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t length = 1 + next(22);
        std::string text = next(4) == 0 ? "-" : "";
        const std::uint64_t point = next(length + 2);
        for (std::uint64_t d = 0; d < length; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>('0' + next(10));
        }
        if (next(2) == 0) text += "e" + std::to_string(static_cast<int>(next(61)) - 30);
        expectReadAsStrtodReads(text);
    }
}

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
        EXPECT_EQ(numbers::formatShortest(c.value), c.text);
    }
}

TEST(NumberText, ShortestTextReadsBackAsTheSameDouble) {
    for (const double value : {0.1, 1.0 / 3.0, 2.0 / 3.0, 1e-300, 5e-324, 1.7976931348623157e308,
                               -123.456, 360.0, 0.005, 1e15 + 0.5}) {
        SCOPED_TRACE(numbers::formatShortest(value));
        EXPECT_EQ(numbers::readDecimal(numbers::formatShortest(value)), value);
    }
}

TEST(NumberText, DecimalDigitsAreZeroToNine) {
    for (char c = '0'; c <= '9'; ++c) EXPECT_TRUE(numbers::isDecimalDigit(c)) << c;
    for (const char c : {'/', ':', 'a', ' ', '\0', '\xb2'})
        EXPECT_FALSE(numbers::isDecimalDigit(c)) << static_cast<int>(c);
}

}  // namespace
