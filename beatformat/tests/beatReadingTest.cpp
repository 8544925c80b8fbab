// The reading rule from small texts: what each slot means by its position,
// the isoline carried to later beats, the code of the beat read last, and
// where a reading stops.
#include "beatformat/beatReading.h"

#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <string>

namespace {

using beatformat::BeatReading;
using beatformat::BeatStep;
using beatformat::StepKind;

std::string stepText(const BeatStep& step) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    switch (step.kind) {
        case StepKind::beat:
            text << "beat " << step.beatNumber << " at " << step.sample << " iso " << step.isoline;
            break;
        case StepKind::code: text << "code " << step.code; break;
        case StepKind::end: text << "end"; break;
        case StepKind::notANumber: text << "not a number"; break;
        case StepKind::unreadable: text << "unreadable"; break;
    }
    text << " @" << step.position;
    return text.str();
}

// Every step of the text, "; " between them, up to the first that ends the
// reading (each ends it, or the position moves on: the loop is bounded).
std::string stepsOf(std::istream& text, BeatReading& reading) {
    std::string steps;
    for (;;) {
        const BeatStep step = beatformat::readBeatStep(text, reading);
        steps += stepText(step);
        if (step.kind != StepKind::beat && step.kind != StepKind::code) return steps;
        steps += "; ";
    }
}

std::string stepsOf(const std::string& text, std::int64_t endPosition = BeatReading{}.endPosition) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    BeatReading reading;
    reading.endPosition = endPosition;
    return stepsOf(in, reading);
}

TEST(BeatReading, EachEntryMeansWhatItsPositionSays) {
    const struct {
        const char* name;
        std::string text;
        std::int64_t endPosition;
        std::string steps;
    } cases[] = {
        {"empty", "", BeatReading{}.endPosition, "end @0"},
        {"one beat a line", "1 0.5 360 0 1 1.2\n2 -0.25 720 360 5 0.9\n", BeatReading{}.endPosition,
         "beat 1 at 360 iso 0.5 @2; code 1 @4; beat 2 at 720 iso -0.25 @8; code 5 @10; end @12"},
        {"by position, not by line", "1 0.1 360 0 1 0.8 2 -0.2\n720 0 1 0.9 3",
         BeatReading{}.endPosition,
         "beat 1 at 360 iso 0.1 @2; code 1 @4; beat 2 at 720 iso -0.2 @8; code 1 @10; end @13"},
        {"no isoline before the first beat is 0", "1", BeatReading{}.endPosition, "end @1"},
        {"a record cut after its beat", "1 0.25 1000", BeatReading{}.endPosition,
         "beat 1 at 1000 iso 0.25 @2; end @3"},
        {"codes outside 0..1023 are none", "1 0 10 0 -1 0 2 0 20 0 1024 0 3 0 30 0 2.7 0",
         BeatReading{}.endPosition,
         "beat 1 at 10 iso 0 @2; beat 2 at 20 iso 0 @8; beat 3 at 30 iso 0 @14; code 2 @16; "
         "end @18"},
        {"a broken entry stops the reading after the beat before it", "1 0.5 360 x",
         BeatReading{}.endPosition, "beat 1 at 360 iso 0.5 @2; not a number @3"},
        // stana's bound: nothing at or past the end position is read, not even a broken entry.
        {"the end position", "1 0.5 360 0 1 0 x", 6, "beat 1 at 360 iso 0.5 @2; code 1 @4; end @6"},
        {"the end position on a beat's sample", "1 0.5 360 0 1 0 2 0.5 720", 9,
         "beat 1 at 360 iso 0.5 @2; code 1 @4; beat 2 at 720 iso 0.5 @8; end @9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stepsOf(c.text, c.endPosition), c.steps);
    }
}

TEST(BeatReading, APieceGoesOnWhereTheLastEnded) {
    // A list read in pieces that end where a beat's line ends: positions, beat
    // numbers and the isoline carry on from one piece to the next.
    BeatReading reading;
    std::istringstream first("1 0.3 100 0 1 0\n");
    std::istringstream second("2 0.4 200 0 1 0\nx");
    EXPECT_EQ(stepsOf(first, reading), "beat 1 at 100 iso 0.3 @2; code 1 @4; end @6");
    EXPECT_FLOAT_EQ(reading.isoline, 0.3f);
    EXPECT_EQ(stepsOf(second, reading), "beat 2 at 200 iso 0.4 @8; code 1 @10; not a number @12");
}

TEST(BeatReading, NumbersAreTheSinglePrecisionValuesOfTheText) {
    std::istringstream text("1 0.123456789 16777217 0 1 0");
    text.imbue(std::locale::classic());
    BeatReading reading;
    const BeatStep beat = beatformat::readBeatStep(text, reading);
    ASSERT_EQ(beat.kind, StepKind::beat);
    EXPECT_EQ(beat.sample, 16777216.0f);
    EXPECT_EQ(beat.isoline, 0.123456789f);
}

}  // namespace
