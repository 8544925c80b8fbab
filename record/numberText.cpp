// Locale-free number reading and writing for the record library.
#include "record/numberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace record {
namespace {

constexpr std::size_t maxQuotedLength = 40;
constexpr int maxSignificantDigits = 17;  // enough for any double to read back exactly
// Whole doubles below this bound are exact and need at most 15 digits, so printing them with no
// decimals loses nothing.
constexpr double largestPlainWholeNumber = 1e15;
constexpr char firstPrintable = ' ';
constexpr char lastPrintable = '~';

// Advances pos over digits; returns how many there were.
std::size_t skipDigits(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < text.size() && isDecimalDigit(text[pos])) ++pos;
    return pos - start;
}

// Checks the whole text before strtod sees it, because strtod alone would also take leading
// blanks, "inf", "nan" and hexadecimal such as "0x10".
bool isDecimalSyntax(std::string_view text) {
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    std::size_t digits = skipDigits(text, pos);
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        digits += skipDigits(text, pos);
    }
    // Digits on both sides of the point count together, so "5." and ".5" pass while "." and "+"
    // fail.
    if (digits == 0) return false;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
        if (skipDigits(text, pos) == 0) return false;
    }
    return pos == text.size();
}

template <typename T>
std::optional<T> readWhole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12a" leaves stop short of end; a
    // value too large for T sets error. A leading '+' is refused too.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::int64_t> readInteger64(std::string_view text) {
    return readWhole<std::int64_t>(text);
}

std::optional<int> readInteger(std::string_view text) { return readWhole<int>(text); }

std::optional<double> readDecimal(std::string_view text) {
    if (!isDecimalSyntax(text)) return std::nullopt;
    // strtod reads "." as the decimal point: these programs never change the C locale.
    const std::string copy(text);
    const double value = std::strtod(copy.c_str(), nullptr);
    // Valid syntax can still overflow: "1e999" becomes infinity and is refused here.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::string formatShortest(double value) {
    char buffer[64];
    // Whole numbers as plain digits: "%g" would write 200 as "2e+02".
    if (std::isfinite(value) && std::fabs(value) < largestPlainWholeNumber &&
        value == std::floor(value)) {
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        return buffer;
    }
    // Takes the fewest digits that read back as the same double: 0.25 gives "0.2", which differs,
    // then "0.25". NaN equals nothing, so it runs through every pass and leaves its last text.
    for (int digits = 1; digits <= maxSignificantDigits; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    return buffer;
}

std::string printable(std::string_view text) {
    std::string shown;
    for (char c : text) shown += (c >= firstPrintable && c <= lastPrintable) ? c : '?';
    return shown;
}

std::string quotable(std::string_view text) {
    // Cutting comes first, so the limit counts input bytes: 41 bytes give 40 characters plus the
    // dots.
    std::string shown = printable(text.substr(0, maxQuotedLength));
    if (text.size() > maxQuotedLength) shown += "...";
    return shown;
}

}  // namespace record
