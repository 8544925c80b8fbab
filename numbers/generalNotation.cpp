// Number formatting that gives the same text whatever the regional settings:
// streams imbued with the classic locale, and the C library's formatting,
// whose locale this system never changes from "C".
#include "numbers/generalNotation.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <string_view>
#include <system_error>

namespace numbers {

namespace {

constexpr int streamDefaultDigits = 6;  // an output stream's precision until someone changes it
constexpr int singlePrecisionRoundTripDigits = 9;
constexpr int commandLineBufferSize = 32;
// The longest fixed text of a double: 309 integer digits, a sign, a point and
// the decimals asked for.
constexpr std::size_t fixedTextRoom = 360;  // "-1.234567e+308" and "-nan" fit with room to spare

std::string generalNotation(double value, int significantDigits) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(significantDigits);
    text << value;
    return text.str();
}

// "%.*f" as the C library writes it.
std::string snprintfFixed(double value, int decimals) {
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    if (length < 0) return std::string();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(&text[0], text.size(), "%.*f", decimals, value);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace

std::string reportNumber(double value) { return generalNotation(value, streamDefaultDigits); }

std::string commandLineNumber(float value) {
    char buffer[commandLineBufferSize];
    const int length = std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    if (length < 0 || length >= commandLineBufferSize) return std::string();
    return std::string(buffer, static_cast<std::size_t>(length));
}

std::string exactCommandLineNumber(double value) {
    // The fewest decimals of "%.*f" that read back as the value, found
    // without trying them one by one: the shortest fixed text that reads back
    // has that many decimals, or (when its nearest neighbour at that length
    // lies outside the value's rounding interval, as next to a power of two)
    // one or two fewer than the first "%.*f" that does.
    constexpr int mostDecimals = 17;  // more than any double of at least 1 needs
    if (!std::isfinite(value)) return snprintfFixed(value, mostDecimals);
    char buffer[fixedTextRoom];
    const std::to_chars_result shortest =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (shortest.ec != std::errc()) return snprintfFixed(value, mostDecimals);
    const std::string_view text(buffer, static_cast<std::size_t>(shortest.ptr - buffer));
    const std::size_t point = text.find('.');
    const int fewest =
        point == std::string_view::npos ? 0 : static_cast<int>(text.size() - point - 1);
    for (int decimals = fewest; decimals < mostDecimals; ++decimals) {
        const std::to_chars_result fixed = std::to_chars(buffer, buffer + sizeof buffer, value,
                                                         std::chars_format::fixed, decimals);
        if (fixed.ec != std::errc()) break;
        double readBack = 0;
        const std::from_chars_result read = std::from_chars(buffer, fixed.ptr, readBack);
        if (read.ec == std::errc() && readBack == value)
            return std::string(buffer, static_cast<std::size_t>(fixed.ptr - buffer));
    }
    return snprintfFixed(value, mostDecimals);
}

std::string messageNumber(double value) {
    return generalNotation(value, singlePrecisionRoundTripDigits);
}

}  // namespace numbers
