// Numbers as plain decimals that any spreadsheet and script reads alike: "."
// as the decimal point, no thousands separators, no exponent.
#pragma once

#include <string>

namespace stlog {

// 'value' with exactly 'decimals' digits after the point; a value that
// rounds to zero is written without a sign. Not-a-number and infinite
// values give an empty text.
std::string fixedDecimal(double value, int decimals);

// At most 'maxDecimals' decimals, trailing zeros and a trailing point
// dropped: 1.500 is "1.5", 4.000 is "4". For labels, not for columns.
std::string trimmedDecimal(double value, int maxDecimals);

// The fewest decimals that read back, in single precision, as 'value'
// itself: 650000 stays "650000", 0.1f is "0.1".
std::string shortestDecimal(float value);

}  // namespace stlog
