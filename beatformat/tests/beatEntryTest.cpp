// Reading the beat file one entry at a time: numbers, the end, and entries
// that are not numbers, from small texts.
#include "beatformat/beatEntry.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using beatformat::EntryKind;

// More entries than any text here holds: a reading that never reports its end
// fails the test instead of hanging it.
constexpr int entryLimit = 64;

// "n:VALUE" for each number read, then "end", "not a number", "unreadable", or
// "no end" after entryLimit numbers.
std::string entriesOf(std::istream& beats) {
    std::string read;
    for (int entries = 0; entries < entryLimit; ++entries) {
        const beatformat::BeatEntry entry = beatformat::readBeatEntry(beats);
        if (entry.kind == EntryKind::end) return read + "end";
        if (entry.kind == EntryKind::notANumber) return read + "not a number";
        if (entry.kind == EntryKind::unreadable) return read + "unreadable";
        std::ostringstream number;
        number << entry.value;
        read += "n:" + number.str() + " ";
    }
    return read + "no end";
}

std::string entriesOf(const std::string& text) {
    std::istringstream beats(text);
    return entriesOf(beats);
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

// A stream without a file behind it stands for one whose reading fails (a
// folder opened as a file): unreadable at once, never an empty beat file.
TEST(BeatFile, AFailingReadIsUnreadableNotTheEnd) {
    std::istream noFile(nullptr);
    EXPECT_EQ(entriesOf(noFile), "unreadable");
}

TEST(BeatFile, NumbersAreReadInSinglePrecision) {
    std::istringstream beats("0.1 16777217");
    EXPECT_EQ(beatformat::readBeatEntry(beats).value, 0.1f);
    EXPECT_EQ(beatformat::readBeatEntry(beats).value, 16777216.0f);
}

}  // namespace
