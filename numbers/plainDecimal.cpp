// Plain decimal text for the log. The tools never change the C locale, so
// snprintf and strtof always use "." and no grouping.
#include "numbers/plainDecimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace numbers {

namespace {

// Room for the fraction digits of plainFixed beside the integer part.
constexpr int textCapacity = 128;

bool isSignedZero(const std::string& text) {
    if (text.empty() || text[0] != '-') return false;
    return text.find_first_not_of("0.", 1) == std::string::npos;
}

}  // namespace

std::string plainFromScientific(const std::string& text) {
    const bool negative = text[0] == '-';
    const std::size_t exponentAt = text.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < exponentAt; ++i)
        if (text[i] != '.') digits += text[i];
    const long exponent = std::strtol(text.c_str() + exponentAt + 1, nullptr, 10);
    digits.erase(std::max<std::size_t>(1, digits.find_last_not_of('0') + 1));

    std::string plain;
    if (exponent < 0) {
        plain = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= integerDigits)
            plain = digits + std::string(integerDigits - digits.size(), '0');
        else
            plain = digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
    }
    if (negative && plain.find_first_not_of("0.") != std::string::npos) plain.insert(0, 1, '-');
    return plain;
}

std::string plainFixed(double value, int decimals) {
    if (!std::isfinite(value)) return std::string();
    char buffer[textCapacity + 320];  // the integer part of a double may run to 309 digits
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text(buffer);
    if (isSignedZero(text)) text.erase(0, 1);
    return text;
}

std::string trimmedDecimal(double value, int maxDecimals) {
    std::string text = plainFixed(value, maxDecimals);
    if (text.find('.') == std::string::npos) return text;
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    if (isSignedZero(text)) text.erase(0, 1);
    return text;
}

// std::to_chars without a precision gives the fewest digits that read back
// as the same value, locale-free, and of several such the nearest to it: the
// digits the search below finds. In fixed notation it is the same text as
// long as the value's integer part is exact (its units digit is a digit of
// the value); beyond that fixed notation would choose among equally short
// texts the nearest integer rather than the one with trailing zeros, so the
// scientific text is written out plain instead. A zero of either sign is "0".
template <typename Value>
void appendShortestFixed(std::string& text, Value value) {
    if (!std::isfinite(value)) return;
    if (value == 0) {
        text += '0';
        return;
    }
    constexpr Value exactIntegers = static_cast<Value>(1ULL << std::numeric_limits<Value>::digits);
    char buffer[textCapacity + 320];  // a double's integer part may run to 309 digits
    if (std::fabs(value) < exactIntegers) {
        const std::to_chars_result written =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        text.append(buffer, written.ptr);
        return;
    }
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    text += plainFromScientific(std::string(buffer, written.ptr));
}

template <typename Value>
std::string shortestFixed(Value value) {
    std::string text;
    appendShortestFixed(text, value);
    return text;
}

std::string exactDecimal(double value) { return shortestFixed(value); }

std::string exactDecimal(float value) { return shortestFixed(value); }

void appendExactDecimal(std::string& text, double value) { appendShortestFixed(text, value); }

}  // namespace numbers
