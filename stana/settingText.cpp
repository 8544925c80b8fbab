// Reading settings word by word, in the classic locale whatever the regional settings.
#include "stana/settingText.h"

#include <locale>
#include <sstream>

namespace stana {

namespace {

// The blanks an input stream skips in the classic locale.
bool isBlank(int character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\v' ||
           character == '\f' || character == '\r';
}

}  // namespace

std::string readSettingWord(std::istream& in) {
    using traits = std::istream::traits_type;
    while (isBlank(in.peek())) in.get();
    std::string word;
    for (int next = in.peek(); next != traits::eof() && !isBlank(next); next = in.peek())
        word += static_cast<char>(in.get());
    return word;
}

std::optional<double> settingValue(const std::string& word) {
    if (word.empty() || isBlank(static_cast<unsigned char>(word.front()))) return std::nullopt;
    std::istringstream text(word);
    text.imbue(std::locale::classic());
    double value = 0;
    if (!(text >> value)) return std::nullopt;
    // The whole word, or it is not one number.
    if (text.peek() != std::istringstream::traits_type::eof()) return std::nullopt;
    return value;
}

std::optional<std::string> decimalPointReading(const std::string& word) {
    const std::size_t comma = word.find(',');
    if (comma == std::string::npos || word.find(',', comma + 1) != std::string::npos)
        return std::nullopt;
    std::string withPoint = word;
    withPoint[comma] = '.';
    if (!settingValue(withPoint)) return std::nullopt;
    return withPoint;
}

}  // namespace stana
