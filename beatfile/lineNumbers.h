// The numbers of a beat line as text: the same bytes as the record
// library's printf-exact formatters (record/fixedDecimal.h), by shorter ways
// for the values that a beat line holds nearly always.
#pragma once

#include <cstdint>

namespace beatfile {

// printf("%lld", value). out has room for record::maxFixedTextSize chars,
// as for the writers below.
char* writeCount(char* out, std::int64_t value);

// printf("%.6f", millivolts), except that a value that rounds to zero from
// below (or is -0) prints as "0.000000", not "-0.000000".
char* writeMillivolts(char* out, double millivolts);

}  // namespace beatfile
