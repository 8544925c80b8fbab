/*
 * Makes text fit for a message in layers: quoted puts quotes round quotable, which cuts the text
 * and has printable mask what is left, byte by byte.
 */
#include "common/messageText.h"

namespace common {
namespace {

constexpr std::size_t maxQuotedLength = 40;

bool isShown(char c, BeyondAscii beyondAscii) {
    // Where char is signed, 0xc3 would be negative and miss the test for bytes beyond ASCII.
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0x80) return beyondAscii == BeyondAscii::kept;
    return code >= ' ' && code != 0x7f;
}

}  // namespace

std::string quoted(std::string_view text, BeyondAscii beyondAscii) {
    return "\"" + quotable(text, beyondAscii) + "\"";
}

std::string printable(std::string_view text, BeyondAscii beyondAscii) {
    std::string shown;
    for (const char c : text) shown += isShown(c, beyondAscii) ? c : '?';
    return shown;
}

std::string quotable(std::string_view text, BeyondAscii beyondAscii) {
    std::string shown = printable(text.substr(0, maxQuotedLength), beyondAscii);
    // 42 bytes become 40 and the dots.
    if (text.size() > maxQuotedLength) shown += "...";
    return shown;
}

}  // namespace common
