// exactDecimal's text found the slow way, by trying counts of significant
// digits with snprintf and reading each back with strtod (strtof): the
// reference that exactDecimal is checked against.
#pragma once

#include <string>

namespace numbers {

std::string exactDecimalBySearch(double value);
std::string exactDecimalBySearch(float value);

}  // namespace numbers
