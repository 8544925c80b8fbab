// The adaptive method's beats read from the list as they are needed: the
// first pass refuses what the method cannot measure, in the order of the
// failures a list held whole was refused for, and the pass that measures
// gives the beats that list held.
#include "stlog/adaptiveBeats.h"
#include "stlog/beatNumbers.h"

#include "record/annotation.h"
#include "tests/support/files.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stlog {
namespace {

// A beat file's line for a beat at sample (on stana's clock, 360 a second) of type code.
std::string line(std::int64_t sample, int code = 1) {
    // Six numbers make one beat, and refusals count entries from 0 but beats from 1. After two
    // full lines, the x of "1 0 x" is entry 14, although it belongs to beat 3.
    return "1 0 " + std::to_string(sample) + " 0 " + std::to_string(code) + " 0\n";
}

class AdaptiveBeats : public ::testing::Test {
protected:
    // The list holds the file's path, not its text, and each call overwrites list.qrs, so a list
    // must be read before the next call. The rate of 360 equals the beat file's clock, which
    // leaves the places unscaled.
    BeatList beatFile(const std::string& text, Stretch stretch = {}) {
        testsupport::writeFile(dir_ / "list.qrs", text);
        return BeatList{(dir_ / "list.qrs").string(), "", "", {}, 360, stretch};
    }
    BeatList annotations(const std::vector<record::Annotation>& marks, Stretch stretch = {}) {
        const common::Result<std::string> bytes = record::encodeAnnotations(marks, "rec.atr");
        // A helper that returns a value cannot use ASSERT, so a failed encoding is recorded here
        // and an empty file written in place of reading an absent value.
        EXPECT_TRUE(bytes) << bytes.error;
        testsupport::writeFile(dir_ / "rec.atr", bytes ? *bytes : "");
        return BeatList{std::nullopt, "rec", "atr", {dir_.path().string()}, 360, stretch};
    }
    std::string name(const std::string& file) const { return (dir_ / file).string(); }

    testsupport::TempDir dir_;
};

TEST_F(AdaptiveBeats, FirstPassRefusesWhatTheListWholeWasRefusedFor) {
    // Only beats within the stretch are compared: of 10, 900 and 20, the 900 drops out and the
    // other two are in order.
    const Stretch firstSecond{0, 360, true};
    struct Case {
        const char* what;
        std::string text;
        Stretch stretch;
        std::string refusal;  // after the file's name; empty: accepted
    };
    // Written out as text because 1e19 exceeds what the 64-bit sample of line() can hold.
    const std::string beyond = "1 0 1e19 0 1 0\n";
    // An entry that is no number outranks a beat beyond any record, and either outranks disorder,
    // wherever each stands in the file. Among disordered beats, the first pair is named: 30 then
    // 20, not 20 then 5.
    const Case cases[] = {
        {"in order, equal places too", line(10) + line(20) + line(20), {}, ""},
        {"the first pair out of order named",
         line(10) + line(30) + line(20) + line(5),
         {},
         ": beat 3 (sample 20) lies before beat 2 (sample 30): --method adaptive needs the beats "
         "in time order"},
        {"out of order only outside the stretch", line(10) + line(900) + line(20), firstSecond, ""},
        {"an entry no number after the disorder",
         line(30) + line(20) + "1 0 x\n",
         {},
         ": entry 14 "
         "is not a "
         "number"},
        {"a beat beyond any record after the disorder",
         line(30) + line(20) + beyond,
         {},
         ": beat 3 (sample 10000000000000000000) lies beyond the samples of any record (at most "
         "1152921504606846976 either side of the start)"},
        {"an entry no number after a beat beyond",
         beyond + line(5) + "x",
         {},
         ": entry 12 is not "
         "a number"},
    };
    for (const Case& c : cases) {
        const common::Result<std::size_t> checked = checkAdaptiveBeats(beatFile(c.text, c.stretch));
        if (c.refusal.empty()) {
            EXPECT_TRUE(checked) << c.what << ": " << checked.error;
        } else {
            ASSERT_FALSE(checked) << c.what;
            EXPECT_EQ(checked.error, name("list.qrs") + c.refusal) << c.what;
        }
    }
}

TEST_F(AdaptiveBeats, AnnotationsOutOfOrderAreRefusedAfterTheWholeFileIsRead) {
    std::vector<record::Annotation> swapped;
    // The rhythm mark at 50 follows a beat at 100 and is still no disorder; the beats alone run
    // 100, 300, 200, 400.
    for (const auto& [sample, code] : {std::pair{100, 1}, {50, 28}, {300, 5}, {200, 1}, {400, 1}}) {
        record::Annotation mark;
        mark.sample = sample;
        mark.code = code;
        swapped.push_back(mark);
    }
    const common::Result<std::size_t> checked = checkAdaptiveBeats(annotations(swapped));
    ASSERT_FALSE(checked);
    // Beats are numbered among the beats only: the rhythm mark is none.
    EXPECT_EQ(checked.error,
              "rec.atr: beat 3 (sample 200) lies before beat 2 (sample 300): "
              "--method adaptive needs the beats in time order");
    // The stretch leaves out 300 and 400, so 100 and 200 remain, in order, and the result counts
    // just those two.
    const common::Result<std::size_t> inStretch =
        checkAdaptiveBeats(annotations(swapped, Stretch{0, 250, true}));
    ASSERT_TRUE(inStretch) << inStretch.error;
    EXPECT_EQ(*inStretch, 2u);
}

TEST_F(AdaptiveBeats, GivesEachBeatOfTheStretchWithItsNumberAndTypeAndStopsWhenTold) {
    // On a 180 Hz record the places are halved; the last line lacks its code.
    BeatList list = beatFile(line(100, 1) + line(200, 5) + line(300, 1) + line(400, 8) + "1 0 500",
                             Stretch{60, 250, true});
    // The stretch is in the record's samples: 100 becomes 50, before its start at 60, yet still
    // counts, so the first beat given is number 2.
    list.samplesPerSecond = 180;
    std::vector<NumberedBeat> given;
    const auto take = [&](const NumberedBeat& beat) -> common::Status {
        given.push_back(beat);
        return common::success();
    };
    ASSERT_TRUE(readAdaptiveBeats(list, take));
    // Triples of number, sample and type. The missing code reads as 0.
    const std::vector<std::int64_t> expected = {2, 100, 5, 3, 150, 1, 4, 200, 8, 5, 250, 0};
    // A stretch includes its start and excludes its end: the beat at 100 is given here, while the
    // one at 250 was left out of the first read.
    list.stretch = Stretch{100, std::nullopt, true};
    ASSERT_TRUE(readAdaptiveBeats(list, take));
    std::vector<std::int64_t> seen;
    for (const NumberedBeat& beat : given)
        seen.insert(seen.end(), {beat.number, beat.beat.sample, beat.beat.code});
    // Both reads append to the same vector, so the first read's three beats fill nine values and
    // the second's four follow.
    EXPECT_EQ(std::vector<std::int64_t>(seen.begin(), seen.begin() + 9),
              std::vector<std::int64_t>(expected.begin(), expected.begin() + 9));
    EXPECT_EQ(std::vector<std::int64_t>(seen.begin() + 9, seen.end()), expected);

    std::size_t visits = 0;
    // A failure from the callback ends the read at once and comes back unchanged: two visits,
    // though four beats lie in the stretch.
    const common::Status stopped = readAdaptiveBeats(list, [&](const NumberedBeat&) {
        return ++visits == 2 ? common::Status(common::failure("cannot read signal 0"))
                             : common::success();
    });
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error, "cannot read signal 0");
    EXPECT_EQ(visits, 2u);
}

TEST(BeatNumbersTest, RunsGiveEveryNoted) {
    const std::vector<std::int64_t> numbers = {5, 6, 7, 9, 10, 40, 41, 42};
    BeatNumbers runs;
    for (std::size_t i = 0; i < numbers.size(); ++i) noteBeatNumber(runs, i, numbers[i]);
    // A run ends where the numbers skip: 5 to 7, 9 to 10 and 40 to 42. Index 4 must then give 10,
    // the second number of the second run.
    EXPECT_EQ(runs.runs.size(), 3u);
    for (std::size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(beatNumberAt(runs, i), numbers[i]) << i;
}

}  // namespace
}  // namespace stlog
