// Number formatting that gives the same text whatever the regional settings:
// streams imbued with the classic locale, and the C library's formatting,
// whose locale this system never changes from "C".
#include "program/numberText.h"

#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>

namespace stana {

namespace {

constexpr int streamDefaultDigits = 6;  // an output stream's precision until someone changes it
constexpr int singlePrecisionRoundTripDigits = 9;
constexpr std::size_t messageTextLimit = 40;
constexpr int commandLineBufferSize = 32;  // "-1.234567e+308" and "-nan" fit with room to spare

std::string generalNotation(double value, int significantDigits) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(significantDigits);
    text << value;
    return text.str();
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
    constexpr int mostDecimals = 17;  // more than any double of at least 1 needs
    std::string text;
    for (int decimals = 0; decimals <= mostDecimals; ++decimals) {
        const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
        if (length < 0) return std::string();
        text.assign(static_cast<std::size_t>(length) + 1, '\0');
        std::snprintf(&text[0], text.size(), "%.*f", decimals, value);
        text.resize(static_cast<std::size_t>(length));
        if (std::strtod(text.c_str(), nullptr) == value) break;
    }
    return text;
}

std::string messageNumber(double value) {
    return generalNotation(value, singlePrecisionRoundTripDigits);
}

std::string messageText(const std::string& text) {
    std::string shown;
    for (const char character : text.substr(0, messageTextLimit)) {
        const auto code = static_cast<unsigned char>(character);
        shown += (code < 0x20 || code == 0x7f) ? '?' : character;
    }
    if (text.size() > messageTextLimit) shown += "...";
    return shown;
}

}  // namespace stana
