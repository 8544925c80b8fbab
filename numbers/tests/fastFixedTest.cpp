// The short ways of writing a beat line's numbers against printf itself,
// over sweeps of the values a beat line holds, the ties of the binary values,
// the edges of the short way and the extremes.
#include "numbers/fastFixed.h"

#include "numbers/printfFixed.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

std::string millivoltsText(double value) {
    char text[numbers::maxFixedTextSize];
    return std::string(text, numbers::writeMillivolts(text, value));
}

// What a beat line says: "%.6f", with no "-0.000000".
std::string printfMillivolts(double value) {
    char text[400];
    std::snprintf(text, sizeof text, "%.6f", value);
    const std::string printed = text;
    return printed == "-0.000000" ? "0.000000" : printed;
}

void expectLikePrintf(double value) {
    ASSERT_EQ(millivoltsText(value), printfMillivolts(value))
        << "bits of " << std::hexfloat << value;
}

TEST(LineNumbers, MillivoltsOfEverySampleOfTheUsualGains) {
    for (const double gain :
         {200.0, 100.0, 1000.0, 400.0, 1.0, 2.5, 123.456, 0.001, 65536.0, -200.0})
        for (const int baseline : {0, 1024, -37})
            // Every sample near the baseline, then every 37th up to 16 bits.
            for (int sample = -40000; sample <= 40000; sample += std::abs(sample) < 3000 ? 1 : 37) {
                const double millivolts = (static_cast<double>(sample) - baseline) / gain;
                expectLikePrintf(millivolts);
                // An isoline of two middle samples, and an amplitude above it.
                const double isoline =
                    (millivolts + (static_cast<double>(sample + 1) - baseline) / gain) / 2;
                expectLikePrintf(isoline);
                expectLikePrintf(millivolts - isoline);
                expectLikePrintf((static_cast<double>(sample / 3) - baseline) / gain - millivolts);
            }
}

TEST(LineNumbers, MillivoltsAtAndNextToTiesOfTheSixthDecimal) {
    // m / 128 with m odd is a tie exactly (7.8125 millionths); 1e-6 steps
    // plus one half are ties up to the error of their binary value.
    for (std::int64_t m = -30000; m <= 30000; ++m) {
        for (const double value :
             {static_cast<double>(m) / 128, static_cast<double>(m) / 64,
              (static_cast<double>(m) + 0.5) / 1e6, static_cast<double>(m) * 1e-6}) {
            expectLikePrintf(value);
            expectLikePrintf(std::nextafter(value, 1e300));
            expectLikePrintf(std::nextafter(value, -1e300));
        }
    }
}

TEST(LineNumbers, MillivoltsOfRandomValuesOfEveryMagnitude) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(-30.0, 20.0);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    for (int i = 0; i < 300000; ++i)
        expectLikePrintf(mantissa(random) * std::pow(10.0, exponent(random)));
    // Any bits at all.
    for (int i = 0; i < 50000; ++i) {
        const std::uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        expectLikePrintf(value);
    }
}

TEST(LineNumbers, MillivoltsAtTheEdgesOfTheShortWay) {
    const double edge = 1099511627776.0 / 1e6;  // where the short way stops
    const std::vector<double> values = {0.0,
                                        -0.0,
                                        0.0000004999,
                                        -0.0000004999,
                                        -0.0000005,
                                        0.0000005,
                                        0.0000015,
                                        edge,
                                        -edge,
                                        std::nextafter(edge, 0.0),
                                        std::nextafter(edge, 1e300),
                                        999999.9999995,
                                        9.9999995,
                                        0.9999995,
                                        DBL_MAX,
                                        -DBL_MAX,
                                        DBL_MIN,
                                        -DBL_MIN,
                                        std::numeric_limits<double>::denorm_min(),
                                        std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity(),
                                        std::numeric_limits<double>::quiet_NaN(),
                                        -std::numeric_limits<double>::quiet_NaN(),
                                        1e15,
                                        -1e15,
                                        4503599627370495.5,
                                        9007199254740993.0};
    for (const double value : values) expectLikePrintf(value);
}

TEST(LineNumbers, CountsLikePrintf) {
    std::vector<std::int64_t> values = {0,
                                        1,
                                        9,
                                        10,
                                        99,
                                        100,
                                        101,
                                        999,
                                        1000,
                                        4294967295LL,
                                        4294967296LL,
                                        9999999999LL,
                                        10000000000LL,
                                        std::numeric_limits<std::int64_t>::max(),
                                        std::numeric_limits<std::int64_t>::min(),
                                        -1,
                                        -10,
                                        -4294967296LL};
    for (std::int64_t power = 1; power < 1000000000000000000LL; power *= 10)
        for (const std::int64_t near : {power - 1, power, power + 1}) values.push_back(near);
    std::mt19937_64 random(3);
    for (int i = 0; i < 50000; ++i)
        values.push_back(static_cast<std::int64_t>(random() >> (random() % 64)));
    for (int i = 0; i < 100000; ++i) values.push_back(i);
    for (const std::int64_t value : values) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%lld", static_cast<long long>(value));
        char text[numbers::maxFixedTextSize];
        ASSERT_EQ(std::string(text, numbers::writeCount(text, value)), expected);
    }
}

// The kept texts against working each one out: values met again, values
// that share a slot (many more than there are slots), both zeros, texts too
// long to keep, NaN and the infinities, in one stream as a beat file meets them.
TEST(LineNumbers, KeptMillivoltTextsAreTheTextsWorkedOut) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1e300,
                                  -1e300,
                                  1e300,
                                  std::nan(""),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  1234567.5,
                                  12345678.5};
    std::mt19937_64 random(11);
    std::uniform_int_distribution<int> sample(-3000, 3000);
    for (int i = 0; i < 200000; ++i) {
        const double millivolts = (sample(random) - 1024.0) / 200.0;
        values.push_back(millivolts);
        values.push_back(-millivolts);
        values.push_back(std::nextafter(millivolts, 1e300));
        if (i % 97 == 0) values.push_back(values[static_cast<std::size_t>(i) % 10]);
    }
    auto texts = std::make_unique<numbers::MillivoltTexts>();
    for (const double value : values) {
        char kept[numbers::maxFixedTextSize];
        ASSERT_EQ(std::string(kept, texts->write(kept, value)), millivoltsText(value))
            << "bits of " << std::hexfloat << value;
    }
}

}  // namespace
