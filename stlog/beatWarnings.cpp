// Warnings about the beats of a log, naming the likely cause.
#include "stlog/beatWarnings.h"

#include "beatformat/beatSlots.h"
#include "numbers/decimalText.h"

namespace stlog {

namespace {

// The record's end on the beat file's clock.
double endOnBeatClock(const RecordExtent& record) {
    return static_cast<double>(record.samples) * beatformat::beatClockPerSecond /
           record.samplesPerSecond;
}

}  // namespace

void countBeat(BeatTally& tally, const BeatLogRow& row, const RecordExtent& record) {
    if (tally.beats == 0 || row.beatSample > tally.latestSample)
        tally.latestSample = row.beatSample;
    ++tally.beats;
    if (row.verdict == Verdict::unmeasured) ++tally.unmeasured;
    if (!(row.beatSample < endOnBeatClock(record))) ++tally.pastEnd;
    if (row.beatSample < 0) ++tally.beforeStart;
}

std::vector<std::string> beatWarnings(const BeatTally& tally, const std::string& beatSource,
                                      const std::string& recordName, const RecordExtent& record) {
    std::vector<std::string> warnings;
    const std::string ofAll = " of " + std::to_string(tally.beats) + " beats";
    if (tally.pastEnd > 0) {
        // Places that are the record's own samples fit the record when read
        // at its rate: a beat file written before beat files kept 360 a
        // second whatever the record's rate.
        const bool ownSamples = record.samplesPerSecond != beatformat::beatClockPerSecond &&
                                tally.latestSample < static_cast<double>(record.samples);
        warnings.push_back(
            std::to_string(tally.pastEnd) + ofAll + " lie past the end of record " + recordName +
            " (" + std::to_string(record.samples) + " samples) and are unmeasured; " +
            (ownSamples
                 ? "their places fit the record's own samples (" +
                       numbers::formatShortest(record.samplesPerSecond) +
                       " a second), not the beat file's 360 a second: make " + beatSource +
                       " again with beatfile"
                 : "is " + beatSource + " a beat file of another record than " + recordName + "?"));
    }
    const bool many = static_cast<double>(tally.unmeasured) >
                      unmeasuredShareWorthAWarning * static_cast<double>(tally.beats);
    // Beats outside the record have warnings of their own: this one is for
    // the unmeasured beats that they do not explain, whose J or ST point lies
    // on an invalid sample or past the record's end.
    const std::size_t outside = tally.pastEnd + tally.beforeStart;
    if (many && tally.unmeasured > outside) {
        const std::size_t inside = tally.unmeasured - outside;
        warnings.push_back(std::to_string(tally.unmeasured) + ofAll +
                           " are unmeasured (a J or ST point without a valid sample): " +
                           (outside == 0
                                ? ""
                                : std::to_string(outside) + (outside == 1 ? " lies" : " lie") +
                                      " outside the record, ") +
                           std::to_string(inside) +
                           (inside == 1 ? " has an invalid sample of the signal at its"
                                        : " have an invalid sample of the signal at their") +
                           " J or ST point, or the point past the record's end");
    }
    return warnings;
}

void countAdaptiveBeat(AdaptiveTally& tally, const stmeasure::AdaptiveBeat& beat,
                       const RecordExtent& record) {
    if (tally.beats == 0 || beat.beat.sample > tally.latestSample)
        tally.latestSample = beat.beat.sample;
    ++tally.beats;
    if (beat.beat.sample >= record.samples) ++tally.pastEnd;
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

std::vector<std::string> adaptivePastEndWarnings(const AdaptiveTally& tally,
                                                 const std::string& beatSource,
                                                 const std::string& recordName,
                                                 const RecordExtent& record) {
    if (tally.pastEnd == 0) return {};
    // Only the beats past the end: the adaptive method's unmeasured beats
    // have warnings of their own (adaptiveWarnings).
    BeatTally beats;
    beats.beats = tally.beats;
    beats.pastEnd = tally.pastEnd;
    beats.latestSample = static_cast<double>(tally.latestSample) * beatformat::beatClockPerSecond /
                         record.samplesPerSecond;
    return beatWarnings(beats, beatSource, recordName, record);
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
