// The window ends from 10,000 s on: the text must be what trying "%.*f" with
// 0, 1, 2 ... decimals until one reads back gives, byte for byte, for every
// value. That way of finding it stays here as the reference.
#include "numbers/generalNotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string fewestDecimalsByTrying(double value) {
    constexpr int mostDecimals = 17;
    std::string text;
    for (int decimals = 0; decimals <= mostDecimals; ++decimals) {
        const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
        if (length < 0) return std::string();
        text.assign(static_cast<std::size_t>(length) + 1, '\0');
        std::snprintf(&text[0], text.size(), "%.*f", decimals, value);
        text.resize(static_cast<std::size_t>(length));
        if (std::strtod(text.c_str(), nullptr) == value) break;
    }
    return text;
}

void expectAsByTrying(const std::vector<double>& values) {
    std::size_t differing = 0;
    for (const double value : values) {
        const std::string expected = fewestDecimalsByTrying(value);
        const std::string text = numbers::exactCommandLineNumber(value);
        if (text == expected) continue;
        if (++differing <= 10)
            ADD_FAILURE() << std::hexfloat << value << ": " << text << " instead of " << expected;
    }
    EXPECT_EQ(differing, 0u) << "of " << values.size();
}

TEST(ExactCommandLineNumber, KnownWindowEnds) {
    EXPECT_EQ(numbers::exactCommandLineNumber(10000.044), "10000.044");
    EXPECT_EQ(numbers::exactCommandLineNumber(36000.0475), "36000.0475");
    EXPECT_EQ(numbers::exactCommandLineNumber(86400), "86400");
}

// What a probe asks for: beat samples at the usual sampling rates, each
// window's ends at the usual offsets, over a day and beyond.
TEST(ExactCommandLineNumber, WindowEndsOfBeatsOverADayAsByTrying) {
    std::vector<double> values;
    const double rates[] = {128, 250, 257, 360, 500, 1000};
    const double offsets[] = {0, 0.004, -0.004, 0.06, 0.08, 0.0475, 0.044, 1.0 / 3};
    for (const double rate : rates)
        for (std::int64_t sample = static_cast<std::int64_t>(10000 * rate);
             sample < static_cast<std::int64_t>(90000 * rate); sample += 9973)
            for (const double offset : offsets) values.push_back(sample / rate + offset);
    expectAsByTrying(values);
}

// Doubles at random over many sizes, and the neighbours of every power of two
// and of round numbers, where the rounding interval is lopsided or a tie lies
// close.
TEST(ExactCommandLineNumber, SweepOfSizesTiesAndExtremesAsByTrying) {
    std::vector<double> values;
    std::mt19937_64 random(14);
    std::uniform_real_distribution<double> exponent(-20, 20);
    std::uniform_real_distribution<double> mantissa(1, 10);
    for (int i = 0; i < 40000; ++i) {
        const double value = mantissa(random) * std::pow(10.0, exponent(random));
        values.push_back(value);
        values.push_back(-value);
    }
    for (int power = -60; power <= 80; ++power) {
        const double two = std::ldexp(1.0, power);
        values.push_back(two);
        values.push_back(std::nextafter(two, 0.0));
        values.push_back(std::nextafter(two, 2 * two));
    }
    for (double round = 1e-5; round < 1e22; round *= 10)
        for (const double near : {round, round * 5, round * 1.25, round * 0.5 + round * 1e-6}) {
            values.push_back(near);
            values.push_back(std::nextafter(near, 0.0));
            values.push_back(std::nextafter(near, 1e300));
        }
    for (std::uint64_t bits = 0; bits < 4096; ++bits) {
        // Random bit patterns: subnormals, huge values and everything between.
        const std::uint64_t pattern = random();
        double value = 0;
        static_assert(sizeof value == sizeof pattern, "a double is 64 bits");
        std::memcpy(&value, &pattern, sizeof value);
        if (std::isfinite(value)) values.push_back(value);
    }
    const double extremes[] = {0.0,
                               -0.0,
                               0.5,
                               1.0,
                               9999.999999999998,
                               std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::lowest(),
                               std::numeric_limits<double>::min(),
                               std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::epsilon(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()};
    values.insert(values.end(), std::begin(extremes), std::end(extremes));
    expectAsByTrying(values);
    EXPECT_EQ(numbers::exactCommandLineNumber(std::nan("")), fewestDecimalsByTrying(std::nan("")));
}

}  // namespace
