// The warnings of a log measured as stana measures, naming the cause they can
// see: beats past the end that fit the record's own samples come from a beat
// file written in them (before beat files kept 360 a second at every rate);
// others from another record.
#include "stlog/beatWarnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stlog {
namespace {

// Beats at the given places on the beat clock, every one unmeasured past end.
BeatTally tallyOf(const std::vector<double>& places, const RecordExtent& record,
                  const std::vector<bool>& unmeasured) {
    BeatTally tally;
    for (std::size_t i = 0; i < places.size(); ++i) {
        BeatLogRow row;
        row.beatSample = places[i];
        row.verdict = unmeasured[i] ? Verdict::unmeasured : Verdict::none;
        countBeat(tally, row, record);
    }
    return tally;
}

TEST(BeatWarnings, NameTheCauseTheyCanSee) {
    const struct {
        const char* name;
        RecordExtent record;
        std::vector<double> places;
        std::vector<bool> unmeasured;
        std::vector<std::string> warnings;
    } cases[] = {
        {"within a record at 250 Hz (its 1000 samples are 1440 ticks)",
         {1000, 250},
         {100, 700, 1400},
         {false, false, false},
         {}},
        {"a 1000 Hz record's own samples",
         {3000, 1000},
         {500, 1500, 2500},
         {false, true, true},
         {"2 of 3 beats lie past the end of record r (3000 samples) and are unmeasured; their "
          "places fit the record's own samples (1000 a second), not the beat file's 360 a "
          "second: make r.qrs again with beatfile"}},
        {"another record at 360 Hz",
         {1000, 360},
         {500, 1500, 2500},
         {false, true, true},
         {"2 of 3 beats lie past the end of record r (1000 samples) and are unmeasured; is "
          "r.qrs a beat file of another record than r?"}},
        {"invalid samples within the record",
         {1000, 360},
         {100, 300, 500, 700},
         {true, false, true, false},
         {"2 of 4 beats are unmeasured (a J or ST point without a valid sample): 2 have an "
          "invalid sample of the signal at their J or ST point, or the point past the record's "
          "end"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(beatWarnings(tallyOf(c.places, c.record, c.unmeasured), "r.qrs", "r", c.record),
                  c.warnings);
    }
}

}  // namespace
}  // namespace stlog
