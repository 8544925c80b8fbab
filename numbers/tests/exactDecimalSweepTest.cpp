// exactDecimal writes with std::to_chars; exactDecimalBySearch is the slow
// reference (snprintf's digits, each count read back with strtod/strtof).
// Both must give the same bytes for every value: a sweep over random bit
// patterns of every exponent, and the values where the two ways could part:
// integers around the last exact one, ties, the extremes, signed zeros.
#include "numbers/plainDecimal.h"
#include "numbers/tests/exactDecimalBySearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using numbers::exactDecimal;
using numbers::exactDecimalBySearch;

template <typename Value>
void expectSameText(Value value) {
    ASSERT_EQ(numbers::exactDecimal(value), numbers::exactDecimalBySearch(value))
        << "value bits differ at " << value;
    if constexpr (std::is_same_v<Value, double>) {
        // The appending form writes the same text after what a line holds.
        std::string line = "1,";
        numbers::appendExactDecimal(line, value);
        ASSERT_EQ(line, "1," + numbers::exactDecimalBySearch(value)) << "appended at " << value;
    }
}

template <typename Value, typename Bits>
Value fromBits(Bits bits) {
    Value value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

template <typename Value>
std::vector<Value> edgeValues() {
    using limits = std::numeric_limits<Value>;
    std::vector<Value> values = {limits::min(),    limits::denorm_min(), limits::max(),
                                 limits::lowest(), limits::epsilon(),    Value(0.1),
                                 Value(1) / 3,     Value(1e-7),          Value(650000),
                                 Value(0.5),       Value(2.5),           Value(-0.0),
                                 Value(0.0),       Value(123.456)};
    // Integers around the last one that every value up to is exact, where
    // fixed notation stops giving the shortest digits.
    const Value last = std::ldexp(Value(1), limits::digits);
    for (int scale = -4; scale <= 8; ++scale) {
        const Value around = std::ldexp(last, scale);
        for (Value v = around; v < around + 64 * std::ldexp(Value(1), std::max(0, scale));
             v = std::nextafter(v, limits::infinity()))
            values.push_back(v);
        values.push_back(std::nextafter(around, Value(0)));
    }
    // Halves and decimals that sit on rounding ties at few digits.
    for (int digits = 1; digits <= 20; ++digits) {
        const Value power = std::pow(Value(10), Value(digits));
        values.push_back(Value(5) / power);
        values.push_back(Value(15) / power);
        values.push_back(power + Value(0.5));
        values.push_back(power * Value(7) + Value(5));
    }
    return values;
}

TEST(ExactDecimal, SameTextAsTheDigitSearchForEdgeValues) {
    for (double value : edgeValues<double>()) {
        expectSameText(value);
        expectSameText(-value);
    }
    for (float value : edgeValues<float>()) {
        expectSameText(value);
        expectSameText(-value);
    }
}

TEST(ExactDecimal, SameTextAsTheDigitSearchForRandomBitPatterns) {
    std::mt19937_64 random(20261221);
    for (int i = 0; i < 50000; ++i) {
        const double value = fromBits<double>(random());
        if (std::isfinite(value)) expectSameText(value);
        const float single = fromBits<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(single)) expectSameText(single);
    }
}

TEST(ExactDecimal, SameTextAsTheDigitSearchForValuesOfTheLog) {
    // Millivolts, seconds and sample numbers as the log holds them: values
    // of a few digits, and their single-precision forms.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> millivolts(-5, 5);
    std::uniform_int_distribution<std::int64_t> samples(0, 100000000);
    for (int i = 0; i < 30000; ++i) {
        const double mv = millivolts(random);
        expectSameText(mv);
        expectSameText(static_cast<float>(mv));
        expectSameText(std::round(mv * 1000) / 1000);
        const std::int64_t sample = samples(random);
        expectSameText(static_cast<double>(sample) / 360);
        expectSameText(static_cast<float>(sample));
    }
}

TEST(ExactDecimal, NoTextForValuesThatAreNotNumbers) {
    EXPECT_EQ(numbers::exactDecimal(std::numeric_limits<double>::quiet_NaN()), "");
    EXPECT_EQ(numbers::exactDecimal(std::numeric_limits<float>::infinity()), "");
    EXPECT_EQ(numbers::exactDecimal(-std::numeric_limits<double>::infinity()), "");
}

}  // namespace
