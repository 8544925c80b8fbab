// Numbers as text in printf's fixed-point and integer conversions, worked out
// with integer arithmetic: the same bytes as "%*.*f" and "%*lld" in the C
// locale, many times faster, and never touched by the locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace numbers {

// Decimals that writeFixed supports.
inline constexpr int maxFixedDecimals = 9;

// Enough room for any text of writeFixed with decimals <= maxFixedDecimals
// (a 309-digit integer part at most, sign, point and decimals) and for any
// of writeInteger, with a width up to maxFieldWidth.
inline constexpr int maxFieldWidth = 64;
inline constexpr std::size_t maxFixedTextSize = 330;

// Writes value as printf("%*.*f", width, decimals, value) does and returns
// the end of the text: the exact binary value rounded to decimals places,
// ties to even; "-" before a negative value, negative zero included; "inf",
// "nan" like glibc ("-nan" for a NaN with its sign bit set); spaces on the
// left up to width. 0 <= decimals <= maxFixedDecimals, width <= maxFieldWidth;
// out has room for maxFixedTextSize chars.
char* writeFixed(char* out, double value, int width, int decimals);

// printf("%*lld", width, value). out has room for maxFixedTextSize chars.
char* writeInteger(char* out, std::int64_t value, int width);

// text right-aligned in width columns, as printf("%*s", width, text).
// out has room for max(width, text.size()) chars.
char* writeRightAligned(char* out, std::string_view text, int width);

}  // namespace numbers
