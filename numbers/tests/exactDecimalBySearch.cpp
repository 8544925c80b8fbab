#include "numbers/tests/exactDecimalBySearch.h"

#include "numbers/plainDecimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace numbers {
namespace {

// Significant digits that always read back as the same value.
constexpr int doubleRoundTripDigits = 17;
constexpr int floatRoundTripDigits = 9;
// Room for "-d.dddddddddddddddde-308" and more.
constexpr int scientificCapacity = 48;

// The value with 'digits' significant digits: "-d.ddde+XX".
std::string scientific(double value, int digits) {
    char buffer[scientificCapacity];
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
    return buffer;
}

// The fewest significant digits for which readsBack holds, looked for by
// halving: once a count of digits reads back, every larger count does too.
template <typename ReadsBack>
std::string shortestPlain(double value, int maxDigits, ReadsBack readsBack) {
    int low = 1;
    int high = maxDigits;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (readsBack(scientific(value, middle)))
            high = middle;
        else
            low = middle + 1;
    }
    return plainFromScientific(scientific(value, low));
}

}  // namespace

std::string exactDecimalBySearch(double value) {
    if (!std::isfinite(value)) return std::string();
    return shortestPlain(value, doubleRoundTripDigits, [value](const std::string& text) {
        return std::strtod(text.c_str(), nullptr) == value;
    });
}


std::string exactDecimalBySearch(float value) {
    if (!std::isfinite(value)) return std::string();
    return shortestPlain(value, floatRoundTripDigits, [value](const std::string& text) {
        return std::strtof(text.c_str(), nullptr) == value;
    });
}

}  // namespace numbers
