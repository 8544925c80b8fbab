// Locale-free reading and writing of the numbers in options and in the truth file.
#include "ecgsynth/numberText.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <locale>
#include <sstream>

namespace ecgsynth {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Advances past a run of digits; tells whether there was at least one.
bool skipDigits(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && isDigit(text[at])) {
        ++at;
    }
    return at > start;
}

void skipSign(std::string_view text, std::size_t& at) {
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
}

// [sign] digits [. digits] [e [sign] digits], or [sign] . digits [...]
bool isDecimalText(std::string_view text) {
    std::size_t at = 0;
    skipSign(text, at);
    bool digits = skipDigits(text, at);
    if (at < text.size() && text[at] == '.') {
        ++at;
        digits = skipDigits(text, at) || digits;
    }
    if (!digits) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        skipSign(text, at);
        if (!skipDigits(text, at)) {
            return false;
        }
    }
    return at == text.size();
}

template <typename Integer>
std::optional<Integer> parseDigits(std::string_view text) {
    if (text.empty() || !isDigit(text.front())) {
        return std::nullopt;
    }
    Integer value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<double> parseDecimal(std::string_view text) {
    if (!isDecimalText(text)) {
        return std::nullopt;
    }
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double value = 0.0;
    in >> value;
    if (in.fail() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> parseCount(std::string_view text) {
    return parseDigits<std::int64_t>(text);
}

std::optional<std::uint64_t> parseUnsigned(std::string_view text) {
    return parseDigits<std::uint64_t>(text);
}

std::string formatNumber(double value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

}  // namespace ecgsynth
