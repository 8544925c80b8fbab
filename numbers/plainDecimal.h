// Numbers as plain decimals that any spreadsheet and script reads alike: "."
// as the decimal point, no thousands separators, no exponent.
#pragma once

#include <string>

namespace numbers {

// 'value' with exactly 'decimals' digits after the point; a value that
// rounds to zero is written without a sign. Not-a-number and infinite
// values give an empty text.
std::string plainFixed(double value, int decimals);

// At most 'maxDecimals' decimals, trailing zeros and a trailing point
// dropped: 1.500 is "1.5", 4.000 is "4". For labels, not for columns.
std::string trimmedDecimal(double value, int maxDecimals);

// The fewest digits that read back as the very same value, in plain
// decimal notation: 650000 stays "650000", 0.1f is "0.1", 1.0 / 3 is
// "0.3333333333333333", 1e-7 is "0.0000001". Empty for not-a-number and
// infinite values.
std::string exactDecimal(double value);
std::string exactDecimal(float value);
// exactDecimal(value) added to the end of text, without a string of its
// own: for a log that writes millions of them.
void appendExactDecimal(std::string& text, double value);

// "-d.ddde+XX", as "%e" writes it, in plain notation without trailing zeros
// after the point.
std::string plainFromScientific(const std::string& text);

}  // namespace numbers
