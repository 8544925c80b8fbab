// The integer formatter against the C library's printf, which is the oracle:
// every case is formatted by both and must come out byte for byte the same.
#include "numbers/printfFixed.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string viaPrintf(double value, int width, int decimals) {
    char text[400];
    const int n = std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
    return std::string(text, static_cast<std::size_t>(n));
}

std::string viaFormatter(double value, int width, int decimals) {
    char text[numbers::maxFixedTextSize];
    return std::string(text, numbers::writeFixed(text, value, width, decimals));
}

// The fields of rdsamp's output.
struct Field {
    int width;
    int decimals;
};
constexpr Field rdsampFields[] = {{15, 3}, {7, 3}, {15, 8}};

// Counts mismatches and shows the first few, so that a fault in a sweep of
// millions of values gives a readable failure.
class Comparison {
public:
    void check(double value, int width, int decimals) {
        const std::string expected = viaPrintf(value, width, decimals);
        const std::string actual = viaFormatter(value, width, decimals);
        if (expected == actual) return;
        if (++mismatches_ <= 10) {
            char shown[40];
            std::snprintf(shown, sizeof shown, "%.17g", value);
            ADD_FAILURE() << shown << " as %" << width << '.' << decimals << "f: printf \""
                          << expected << "\", formatter \"" << actual << '"';
        }
    }
    void checkRdsampFields(double value) {
        for (const Field& field : rdsampFields) check(value, field.width, field.decimals);
    }
    int mismatches() const { return mismatches_; }

private:
    int mismatches_ = 0;
};

double fromBits(std::uint64_t bits) {
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(FixedDecimal, physicalValuesOfEveryTwelveAndSixteenBitSampleAtCommonGains) {
    // (sample - baseline) / gain as the record library computes it.
    const double gains[] = {200.0, 100.0, 1000.0, 400.0, 12.5, 2000.0, 6.4, 0.001, 1e6, 3.0, 7.0};
    const int baselines[] = {0, 1024, -1024, 995, 32767};
    Comparison comparison;
    for (double gain : gains)
        for (int baseline : baselines)
            for (int sample = -32768; sample <= 32767; sample += (gain == 200.0 ? 1 : 7))
                comparison.checkRdsampFields((static_cast<double>(sample) - baseline) / gain);
    EXPECT_EQ(comparison.mismatches(), 0);
}

TEST(FixedDecimal, sampleTimesAtCommonFrequencies) {
    const double frequencies[] = {360.0, 250.0, 128.0, 500.0, 1000.0, 257.0, 0.5, 1e-3};
    Comparison comparison;
    for (double frequency : frequencies) {
        for (std::int64_t sample = 0; sample < 200000; ++sample)
            comparison.check(static_cast<double>(sample) / frequency, 15, 3);
        for (std::int64_t sample = 30000000; sample < 30000000 + 20000; ++sample)
            comparison.check(static_cast<double>(sample) / frequency, 15, 3);
    }
    EXPECT_EQ(comparison.mismatches(), 0);
}

TEST(FixedDecimal, exactTiesOfTheBinaryValueGoToTheEvenNeighbour) {
    // n / 2^k has exactly k decimals and ends in 5: with k = decimals + 1 it
    // lies halfway between two printed values, on both sides of zero.
    Comparison comparison;
    for (int decimals = 0; decimals <= numbers::maxFixedDecimals; ++decimals) {
        const double step = std::ldexp(1.0, -(decimals + 1));
        for (int n = -4000; n <= 4000; ++n) {
            comparison.check(n * step, 0, decimals);
            comparison.check(n * step + 1e6, 0, decimals);
        }
    }
    // Values whose decimal text looks like a tie but whose binary value lies
    // just above or below it.
    for (const double value : {0.0005, 0.0015, 0.0025, 1.0005, 2.675, 1.115, 0.125, 0.375,
                               0.000000005, 0.000000015, 0.000000025, 1.5, 2.5, -0.5, -1.5, -2.5})
        for (int decimals = 0; decimals <= numbers::maxFixedDecimals; ++decimals)
            comparison.check(value, 7, decimals);
    EXPECT_EQ(comparison.mismatches(), 0);
}

TEST(FixedDecimal, extremesZerosAndNonFiniteValues) {
    const double values[] = {0.0,
                             -0.0,
                             DBL_MAX,
                             -DBL_MAX,
                             DBL_MIN,
                             -DBL_MIN,
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min(),
                             std::ldexp(1.0, 53),
                             std::ldexp(1.0, 53) + 2,
                             std::ldexp(1.0, 63),
                             std::ldexp(1.0, 64),
                             std::ldexp(1.0, 64) - 2048,
                             std::ldexp(1.0, 1023),
                             4503599627370495.5,
                             -0.0004,
                             -0.00000000049,
                             999.9995,
                             9999999.9999999995,
                             1e15,
                             1e22,
                             1e23,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN()};
    Comparison comparison;
    for (double value : values)
        for (int decimals = 0; decimals <= numbers::maxFixedDecimals; ++decimals)
            for (int width : {0, 1, 7, 15, numbers::maxFieldWidth})
                comparison.check(value, width, decimals);
    for (int exponent = -1074; exponent <= 1023; ++exponent)
        for (int decimals : {0, 3, 8, 9}) {
            comparison.check(std::ldexp(1.0, exponent), 15, decimals);
            comparison.check(-std::nextafter(std::ldexp(1.0, exponent), 0.0), 7, decimals);
        }
    EXPECT_EQ(comparison.mismatches(), 0);
}

TEST(FixedDecimal, randomBitPatternsAndRandomSmallValues) {
    std::mt19937_64 random(20261221);  // fixed seed: the same cases every run
    Comparison comparison;
    for (int i = 0; i < 150000; ++i) {
        comparison.check(fromBits(random()), i % 17, i % (numbers::maxFixedDecimals + 1));
        const double ratio =
            static_cast<double>(static_cast<std::int64_t>(random() % 2000001) - 1000000) /
            static_cast<double>(1 + random() % 100000);
        comparison.checkRdsampFields(ratio);
        comparison.checkRdsampFields(
            std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 80)));
    }
    EXPECT_EQ(comparison.mismatches(), 0);
}

TEST(FixedDecimal, integersAndTextInTheirColumns) {
    struct Case {
        std::int64_t value;
        int width;
    };
    const Case cases[] = {{0, 7},
                          {-32768, 7},
                          {2047, 7},
                          {-2048, 7},
                          {123456789, 7},
                          {-1, 0},
                          {650000, 15},
                          {std::numeric_limits<std::int64_t>::max(), 15},
                          {std::numeric_limits<std::int64_t>::min(), 15},
                          {std::numeric_limits<std::int64_t>::min(), 25}};
    for (const Case& c : cases) {
        char expected[64];
        const int n = std::snprintf(expected, sizeof expected, "%*lld", c.width,
                                    static_cast<long long>(c.value));
        char actual[numbers::maxFixedTextSize];
        EXPECT_EQ(std::string(actual, numbers::writeInteger(actual, c.value, c.width)),
                  std::string(expected, static_cast<std::size_t>(n)))
            << c.value << " in " << c.width;
    }
    char text[numbers::maxFixedTextSize];
    EXPECT_EQ(std::string(text, numbers::writeRightAligned(text, "-", 7)), "      -");
    EXPECT_EQ(std::string(text, numbers::writeRightAligned(text, "-", 15)),
              std::string(14, ' ') + "-");
    EXPECT_EQ(std::string(text, numbers::writeRightAligned(text, "abc", 2)), "abc");
}

}  // namespace
