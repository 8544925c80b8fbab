// Reading the beat file one entry at a time: numbers, the end, and entries
// that are not numbers, from small texts.
#include "beatformat/beatEntry.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using beatformat::EntryKind;

// "n:VALUE" for each number read, then "end" or "not a number".
std::string entriesOf(const std::string& text) {
    std::istringstream beats(text);
    std::string read;
    for (;;) {
        const beatformat::BeatEntry entry = beatformat::readBeatEntry(beats);
        if (entry.kind == EntryKind::end) return read + "end";
        if (entry.kind == EntryKind::notANumber) return read + "not a number";
        std::ostringstream number;
        number << entry.value;
        read += "n:" + number.str() + " ";
    }
}

TEST(BeatFile, EntriesNumbersAndTheirEnd) {
    const struct {
        const char* name;
        const char* text;
        const char* entries;
    } cases[] = {
        {"empty", "", "end"},
        {"white space only", " \n\t \r\n", "end"},
        {"last number without a line end", "1 0.1 360", "n:1 n:0.1 n:360 end"},
        {"last number with a line end", "1 0.1 360\n", "n:1 n:0.1 n:360 end"},
        {"signs and exponents", "+3 -0.0625 2.5e2\n", "n:3 n:-0.0625 n:250 end"},
        {"a word", "1 x 3\n", "n:1 not a number"},
        {"a lone minus at the end", "1 -", "n:1 not a number"},
        {"a lone minus before a line end", "1 -\n", "n:1 not a number"},
        {"a number runs up to the first other character", "1.5x 2", "n:1.5 not a number"},
        {"decimal comma", "0,1 360", "n:0 not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(entriesOf(c.text), c.entries);
    }
}

TEST(BeatFile, NumbersAreReadInSinglePrecision) {
    std::istringstream beats("0.1 16777217");
    EXPECT_EQ(beatformat::readBeatEntry(beats).value, 0.1f);
    EXPECT_EQ(beatformat::readBeatEntry(beats).value, 16777216.0f);
}

}  // namespace
