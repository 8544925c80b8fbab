// Plain decimal text for the log. The tools never change the C locale, so
// snprintf and strtof always use "." and no grouping.
#include "stlog/plainDecimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace stlog {

namespace {

// Single precision keeps at most 9 significant digits, so no float needs
// more decimals than this to read back as itself.
constexpr int maxFloatDecimals = 45;
// Room for the integer digits of the largest float plus the decimals.
constexpr int textCapacity = 128;

bool isSignedZero(const std::string& text) {
    if (text.empty() || text[0] != '-') return false;
    return text.find_first_not_of("0.", 1) == std::string::npos;
}

}  // namespace

std::string fixedDecimal(double value, int decimals) {
    if (!std::isfinite(value)) return std::string();
    char buffer[textCapacity + 320];  // the integer part of a double may run to 309 digits
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text(buffer);
    if (isSignedZero(text)) text.erase(0, 1);
    return text;
}

std::string trimmedDecimal(double value, int maxDecimals) {
    std::string text = fixedDecimal(value, maxDecimals);
    if (text.find('.') == std::string::npos) return text;
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    if (isSignedZero(text)) text.erase(0, 1);
    return text;
}

std::string shortestDecimal(float value) {
    if (!std::isfinite(value)) return std::string();
    std::string text;
    for (int decimals = 0; decimals <= maxFloatDecimals; ++decimals) {
        text = fixedDecimal(value, decimals);
        if (std::strtof(text.c_str(), nullptr) == value) break;
    }
    return text;
}

}  // namespace stlog
