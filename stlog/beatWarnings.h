// What in a finished log is worth a warning: beats past the record's end, or
// so many unmeasured beats that the beats hardly belong to the record; with
// the adaptive method, so many normal beats left out of the episodes that a
// record without episodes may only be a record hardly measured.
#pragma once

#include "stlog/beatLogRow.h"
#include "stmeasure/adaptiveMeter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace stlog {

// More than this share of unmeasured beats is worth a warning.
inline constexpr double unmeasuredShareWorthAWarning = 0.1;

struct BeatTally {
    std::size_t beats = 0;
    std::size_t unmeasured = 0;
    std::size_t pastEnd = 0;      // at or after the record's last sample
    std::size_t beforeStart = 0;  // before its first sample, warned of on their own
    double latestSample = 0;      // the latest beat's place, on the beat file's clock
};

// The record's length: its samples, and their rate.
struct RecordExtent {
    std::int64_t samples = 0;
    double samplesPerSecond = 360;
};

// row's beat sample is on the beat file's clock (360 a second).
void countBeat(BeatTally& tally, const BeatLogRow& row, const RecordExtent& record);

// One line each, without the program's name. beatSource names where the
// beats came from ("100.qrs"), recordName the record.
std::vector<std::string> beatWarnings(const BeatTally& tally, const std::string& beatSource,
                                      const std::string& recordName, const RecordExtent& record);

// The beats of an adaptive log, and the normal ones that count for no
// episode, by cause.
struct AdaptiveTally {
    std::size_t beats = 0;
    std::size_t normal = 0;         // of the types that build the average beat
    std::size_t outliers = 0;       // unlike the average
    std::size_t unreadable = 0;     // invalid samples
    std::size_t unmeasured = 0;     // in the average, but not measured on it
    std::size_t pastEnd = 0;        // at or after the record's last sample
    std::int64_t latestSample = 0;  // the latest beat's, in the record's samples
};

void countAdaptiveBeat(AdaptiveTally& tally, const stmeasure::AdaptiveBeat& beat,
                       const RecordExtent& record);

// The warning of beatWarnings for the beats past the record's end, from one
// signal's tally (the beats are the same on every signal): none when there
// are none.
std::vector<std::string> adaptivePastEndWarnings(const AdaptiveTally& tally,
                                                 const std::string& beatSource,
                                                 const std::string& recordName,
                                                 const RecordExtent& record);

// One line each, without the program's name. signalName names the lead.
std::vector<std::string> adaptiveWarnings(const AdaptiveTally& tally,
                                          const std::string& signalName);

}  // namespace stlog
