// The beat list: records of six numbers by position, as stana reads them, but
// every beat to the end of the text.
#include "stlog/beatInput.h"

#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace stlog {
namespace {

common::Result<std::vector<LoggedBeat>> read(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    return readBeatList(in, "100.qrs");
}

TEST(BeatInput, SlotOneIsTheIsolineAndSlotTwoTheBeat) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<LoggedBeat> beats;
    };
    std::string hundredAndOne;
    for (int beat = 1; beat <= 101; ++beat)
        hundredAndOne += "0 0.5 " + std::to_string(beat * 300) + " 0 1 0\n";
    const Case cases[] = {
        {"empty", "", {}},
        {"blank", " \n\t\n", {}},
        // 13 numbers: the beats at positions 2 and 8; position 12 is a slot 0.
        {"by position, not by line",
         "1 0.1 360 0 1 0.8 2 -0.2\n720 0 1 0.9 3",
         {{1, 360, 0.1f}, {2, 720, -0.2f}}},
        {"a record cut after its beat", "1 0.25 1000", {{1, 1000, 0.25f}}},
        {"no isoline yet", "7", {}},
        {"single precision", "1 0.123456789 16777217 0 1 0", {{1, 16777216, 0.123456789f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto beats = read(c.text);
        ASSERT_TRUE(beats) << beats.error;
        ASSERT_EQ(beats->size(), c.beats.size());
        for (std::size_t i = 0; i < c.beats.size(); ++i) {
            EXPECT_EQ((*beats)[i].number, c.beats[i].number);
            EXPECT_EQ((*beats)[i].sample, c.beats[i].sample);
            EXPECT_EQ((*beats)[i].isoline, c.beats[i].isoline);
        }
    }
    // No bound of 100 beats.
    const auto all = read(hundredAndOne);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 101u);
    EXPECT_EQ(all->back().number, 101);
    EXPECT_EQ(all->back().sample, 30300.0f);
}

TEST(BeatInput, AnEntryThatIsNotANumberIsNamed) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"1 0 360 0 1 0\n2 0 x 0 1 0\n", "100.qrs: entry 8 is not a number"},
        {"- 0 360", "100.qrs: entry 0 is not a number"},
        {"1 0,5 360", "100.qrs: entry 2 is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto beats = read(c.text);
        ASSERT_FALSE(beats);
        EXPECT_EQ(beats.error, c.error);
    }
}

// A list read in pieces, as stlog reads the text that beatfile makes for -a:
// the same beats and codes as read whole, and a broken entry named by its
// position in the whole list.
TEST(BeatInput, PiecesReadAsOneList) {
    const std::string first = "1 0.1 360 0 1 0\n2 0.2 720 360 5 0\n";
    const std::string second = "3 0.3 1080 360 8 0\n";
    const auto whole = read(first + second);
    ASSERT_TRUE(whole) << whole.error;
    beatformat::BeatReading reading;
    std::vector<LoggedBeat> beats;
    for (const std::string& piece : {first, second}) {
        std::istringstream in(piece);
        in.imbue(std::locale::classic());
        const auto entries = readBeatListPiece(in, "100.atr", reading, beats);
        ASSERT_TRUE(entries) << entries.error;
        EXPECT_EQ(*entries, piece == first ? 12 : 6);
    }
    ASSERT_EQ(beats.size(), whole->size());
    for (std::size_t i = 0; i < beats.size(); ++i) {
        EXPECT_EQ(beats[i].number, (*whole)[i].number);
        EXPECT_EQ(beats[i].sample, (*whole)[i].sample);
        EXPECT_EQ(beats[i].isoline, (*whole)[i].isoline);
        EXPECT_EQ(beats[i].code, (*whole)[i].code);
    }
    EXPECT_EQ(beats.back().code, 8);
    std::istringstream broken("4 0 x 0 1 0\n");
    broken.imbue(std::locale::classic());
    const auto failed = readBeatListPiece(broken, "100.atr", reading, beats);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error, "100.atr: entry 20 is not a number");
}

}  // namespace
}  // namespace stlog
