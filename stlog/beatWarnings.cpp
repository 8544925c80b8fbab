// Warnings about the beats of a log, naming the likely cause.
#include "stlog/beatWarnings.h"

namespace stlog {

void countBeat(BeatTally& tally, const BeatLogRow& row, std::int64_t recordLength) {
    ++tally.beats;
    if (row.verdict == Verdict::unmeasured) ++tally.unmeasured;
    if (!(row.beatSample < static_cast<double>(recordLength))) ++tally.pastEnd;
    if (row.beatSample < 0) ++tally.beforeStart;
}

std::vector<std::string> beatWarnings(const BeatTally& tally, const std::string& beatSource,
                                      const std::string& recordName, std::int64_t recordLength) {
    std::vector<std::string> warnings;
    const std::string ofAll = " of " + std::to_string(tally.beats) + " beats";
    const std::string otherRecord =
        "is " + beatSource + " a beat file of another record than " + recordName + "?";
    if (tally.pastEnd > 0)
        warnings.push_back(std::to_string(tally.pastEnd) + ofAll + " lie past the end of record " +
                           recordName + " (" + std::to_string(recordLength) +
                           " samples) and are unmeasured; " + otherRecord);
    const bool many = static_cast<double>(tally.unmeasured) >
                      unmeasuredShareWorthAWarning * static_cast<double>(tally.beats);
    // Beats outside the record have warnings of their own: this one is for
    // the unmeasured beats that they do not explain.
    if (many && tally.unmeasured > tally.pastEnd + tally.beforeStart)
        warnings.push_back(std::to_string(tally.unmeasured) + ofAll +
                           " are unmeasured (a J or ST point without a valid sample); " +
                           otherRecord + " Or is signal 0 invalid there?");
    return warnings;
}

}  // namespace stlog
