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

void countAdaptiveBeat(AdaptiveTally& tally, const stmeasure::AdaptiveBeat& beat) {
    ++tally.beats;
    switch (beat.entry) {
        case stmeasure::AverageEntry::notNormal: return;
        case stmeasure::AverageEntry::outlier: ++tally.outliers; break;
        case stmeasure::AverageEntry::unreadable: ++tally.unreadable; break;
        case stmeasure::AverageEntry::entered:
        case stmeasure::AverageEntry::restarted:
            if (!beat.measurement) ++tally.unmeasured;
            break;
    }
    ++tally.normal;
}

std::vector<std::string> adaptiveWarnings(const AdaptiveTally& tally,
                                          const std::string& signalName) {
    std::vector<std::string> warnings;
    if (tally.beats > 0 && tally.normal == 0) {
        warnings.push_back("none of the " + std::to_string(tally.beats) +
                           " beats is of a type that builds the average beat (N, L, R, B, e, "
                           "j, n): nothing was measured on " +
                           signalName);
        return warnings;
    }
    const std::size_t left = tally.outliers + tally.unreadable + tally.unmeasured;
    if (!(static_cast<double>(left) >
          unmeasuredShareWorthAWarning * static_cast<double>(tally.normal)))
        return warnings;
    std::string causes;
    const auto cause = [&causes](std::size_t count, const char* what) {
        if (count == 0) return;
        causes += (causes.empty() ? ": " : ", ") + std::to_string(count) + " " + what;
    };
    cause(tally.outliers, "unlike the average beat (noise, or a shape that keeps changing)");
    cause(tally.unreadable, "with invalid samples");
    cause(tally.unmeasured, "unmeasured (too few beats in the average, or no QRS bounds on it)");
    warnings.push_back(std::to_string(left) + " of " + std::to_string(tally.normal) +
                       " normal beats on " + signalName + " count for no ST episode" + causes);
    return warnings;
}

}  // namespace stlog
