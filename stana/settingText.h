// One setting as the operator types it: a number and nothing else up to the
// next blank or line end. "7,5", "75bpm" or "0x10" are refused whole rather
// than read as 7, 75 or 0 with the rest left for the next setting.
#pragma once

#include <istream>
#include <optional>
#include <string>

namespace stana {

// The next run of characters up to a blank or line end, after skipping blanks
// and line ends; empty at the end of the input. The character that ends the
// word stays in the stream (the closing pause reads what follows the answers).
std::string readSettingWord(std::istream& in);

// The value of a word that is one number as an input stream reads a floating
// value ("0.1", "-2", "1e-3", ".5"), "." the decimal point; none otherwise.
std::optional<double> settingValue(const std::string& word);

// For a word that would be a number with "." in place of its "," ("7,5"), that
// number's text ("7.5"); none otherwise.
std::optional<std::string> decimalPointReading(const std::string& word);

}  // namespace stana
