// Locale-free reading of decimal numbers, and their shortest text.
#include "numbers/decimalText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace numbers {
namespace {

constexpr int maxSignificantDigits = 17;  // enough for any double to read back exactly
constexpr double largestPlainWholeNumber = 1e15;
// Numbers that readDecimal reads without strtod: at most 19 significant digits
// (they fit 64 bits), a whole number of them below 2^53, scaled by 10^-22 to 10^22.
constexpr int maxExactMantissaDigits = 19;
constexpr std::uint64_t largestExactMantissa = std::uint64_t{1} << 53;
constexpr int maxExactPowerOfTen = 22;
constexpr double exactPowersOfTen[maxExactPowerOfTen + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,
                                                             1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17,
                                                             1e18, 1e19, 1e20, 1e21, 1e22};
// An exponent this large is out of any double's range whatever the digits;
// reading stops growing it there.
constexpr std::int64_t largeExponent = std::int64_t{1} << 40;

// Digits of a decimal number, as read: its significant digits as a whole
// number and the power of ten they are scaled by.
struct DecimalDigits {
    std::uint64_t mantissa = 0;
    int significantDigits = 0;  // counted from the first non-zero digit
    std::int64_t exponent = 0;  // of ten, the fraction's digits taken off
    bool negative = false;
};

// Advances pos over digits, adding them to digits (fractionDigits: each one
// also lowers the exponent); returns how many there were.
std::size_t takeDigits(std::string_view text, std::size_t& pos, DecimalDigits& digits,
                       bool fractionDigits) {
    const std::size_t start = pos;
    for (; pos < text.size() && isDecimalDigit(text[pos]); ++pos) {
        const int digit = text[pos] - '0';
        if (fractionDigits) --digits.exponent;
        if (digits.significantDigits == 0 && digit == 0) continue;
        if (digits.significantDigits < maxExactMantissaDigits)
            digits.mantissa = digits.mantissa * 10 + static_cast<std::uint64_t>(digit);
        ++digits.significantDigits;
    }
    return pos - start;
}

// The digits of text when it has the syntax of a finite decimal number.
std::optional<DecimalDigits> decimalDigits(std::string_view text) {
    DecimalDigits digits;
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        digits.negative = text[pos++] == '-';
    std::size_t count = takeDigits(text, pos, digits, false);
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        count += takeDigits(text, pos, digits, true);
    }
    if (count == 0) return std::nullopt;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            negativeExponent = text[pos++] == '-';
        const std::size_t start = pos;
        std::int64_t exponent = 0;
        for (; pos < text.size() && isDecimalDigit(text[pos]); ++pos)
            exponent = std::min(largeExponent, exponent * 10 + (text[pos] - '0'));
        if (pos == start) return std::nullopt;
        digits.exponent += negativeExponent ? -exponent : exponent;
    }
    if (pos != text.size()) return std::nullopt;
    return digits;
}

// The double nearest to the digits when one IEEE operation gives it: a
// mantissa below 2^53 and a power of ten up to 10^22 are both exact doubles,
// so their product or quotient, rounded once, is the correctly rounded value,
// the one strtod gives (Clinger's fast path). Empty otherwise.
std::optional<double> exactDecimal(const DecimalDigits& digits) {
    if (digits.significantDigits == 0) return digits.negative ? -0.0 : 0.0;
    if (digits.significantDigits > maxExactMantissaDigits ||
        digits.mantissa > largestExactMantissa || digits.exponent < -maxExactPowerOfTen ||
        digits.exponent > maxExactPowerOfTen)
        return std::nullopt;
    const auto mantissa = static_cast<double>(digits.mantissa);
    const double scale = exactPowersOfTen[static_cast<std::size_t>(
        digits.exponent < 0 ? -digits.exponent : digits.exponent)];
    const double value = digits.exponent < 0 ? mantissa / scale : mantissa * scale;
    return digits.negative ? -value : value;
}

template <typename T>
std::optional<T> readWhole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::int64_t> readInteger64(std::string_view text) {
    return readWhole<std::int64_t>(text);
}

std::optional<int> readInteger(std::string_view text) { return readWhole<int>(text); }

std::optional<double> readDecimal(std::string_view text) {
    const std::optional<DecimalDigits> digits = decimalDigits(text);
    if (!digits) return std::nullopt;
    if (const std::optional<double> exact = exactDecimal(*digits)) return exact;
    // strtod reads "." as the decimal point: these programs never change the C locale.
    const std::string copy(text);
    const double value = std::strtod(copy.c_str(), nullptr);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::string formatShortest(double value) {
    char buffer[64];
    // Whole numbers as plain digits: "%g" would write 200 as "2e+02".
    if (std::isfinite(value) && std::fabs(value) < largestPlainWholeNumber &&
        value == std::floor(value)) {
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        return buffer;
    }
    for (int digits = 1; digits <= maxSignificantDigits; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    return buffer;
}

}  // namespace numbers
