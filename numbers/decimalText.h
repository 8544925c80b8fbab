// Decimal numbers as text, read and written without the locale: in headers,
// times and command lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace numbers {

inline bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// A whole decimal number, "-12" or "12", and nothing else; nullopt when the
// text is not one or it does not fit.
std::optional<std::int64_t> readInteger64(std::string_view text);
std::optional<int> readInteger(std::string_view text);

// A finite decimal number: an optional sign, digits with an optional '.' and
// fraction, an optional exponent ("200", "-0.5", "1e3"); nothing else, so no
// "inf", "nan" or hexadecimal. The value is the double nearest to the
// number, the one strtod gives.
std::optional<double> readDecimal(std::string_view text);

// The shortest text that reads back as the same double ("200", "0.1").
std::string formatShortest(double value);

}  // namespace numbers
