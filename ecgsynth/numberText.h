// Numbers read from command-line text without the locale, whole strings only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ecgsynth {

// A finite decimal number such as "0.15", "-2" or "1e-3"; nothing else around it.
std::optional<double> parseDecimal(std::string_view text);

// Digits only, within the type's range.
std::optional<std::int64_t> parseCount(std::string_view text);
std::optional<std::uint64_t> parseUnsigned(std::string_view text);

// Shortest general notation of up to six significant digits, "." as decimal point.
std::string formatNumber(double value);

}  // namespace ecgsynth
