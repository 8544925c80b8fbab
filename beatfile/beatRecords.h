// The beat file that stana reads: six numbers a beat, one beat a line, and the
// measurements that fill its slots. Shared by the beat-file maker and the demo
// record writer so that both write the same file.
#pragma once

#include "numbers/fastFixed.h"
#include "numbers/printfFixed.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace beatfile {

// One line of the beat file, in the order of its slots (beatformat/beatSlots.h).
struct BeatRecord {
    std::int64_t beatNumber = 0;        // slot 0: counted from 1
    double isolineMillivolts = 0.0;     // slot 1: baseline before the beat
    std::int64_t sample = 0;            // slot 2: the beat's sample number
    std::int64_t rrSamples = 0;         // slot 3: samples since the previous beat, 0 for the first
    int code = 0;                       // slot 4: the beat's annotation code
    double rAmplitudeMillivolts = 0.0;  // slot 5: signal at the beat above the isoline
};

// "1 -0.035000 370 0 1 1.120000\n": integers as integers, millivolts with six
// decimals, one space between slots; the same text under any locale.
std::string formatBeatRecord(const BeatRecord& beat);
// formatBeatRecord's line added to the end of text.
void appendBeatRecord(std::string& text, const BeatRecord& beat);
// The longest line: four 64-bit integers, two millivolt values, spaces and newline.
inline constexpr std::size_t beatLineRoom = 4 * 21 + 2 * numbers::maxFixedTextSize + 6;
// formatBeatRecord's line written at out, which has beatLineRoom chars of
// room; the end of the line.
char* writeBeatRecord(char* out, const BeatRecord& beat);
// The same with the millivolt values' texts kept in texts, for a writer of
// many lines.
char* writeBeatRecord(char* out, const BeatRecord& beat, numbers::MillivoltTexts& texts);

// Signal 0 over a stretch of the record in millivolts: entry i is sample
// firstSample + i; an empty entry or a NaN (as record::toPhysical gives for
// one) is an invalid sample.
struct SignalExcerpt {
    std::int64_t firstSample = 0;
    std::vector<std::optional<double>> millivolts;

    // Empty for an invalid sample and for one outside the excerpt.
    std::optional<double> at(std::int64_t sample) const;
};

// Samples first..last, both included.
struct SampleRange {
    std::int64_t first = 0;
    std::int64_t last = -1;
};

// The isoline window of a beat: the samples from 96 ms to 64 ms before it.
// May reach before sample 0 for a beat near the record's start.
SampleRange isolineWindow(std::int64_t beatSample, double samplesPerSecond);

// The median of values (the mean of the middle two for an even count),
// reordering them; empty when there are none. What measureIsoline gives for
// the valid samples of a window.
std::optional<double> medianInPlace(std::vector<double>& values);

// The median of the valid samples of the beat's isoline window that the
// excerpt holds (so a window cut by the record's start uses what fits);
// empty when it holds none.
std::optional<double> measureIsoline(const SignalExcerpt& signal, std::int64_t beatSample,
                                     double samplesPerSecond);
// The same, gathering the window's valid samples in values (what it held
// is dropped, its room kept): a caller that measures many beats allocates
// once.
std::optional<double> measureIsoline(const SignalExcerpt& signal, std::int64_t beatSample,
                                     double samplesPerSecond, std::vector<double>& values);

// The signal at the beat above the isoline; 0 when the beat's sample is
// invalid or outside the excerpt.
double rAmplitudeMillivolts(const SignalExcerpt& signal, std::int64_t beatSample,
                            double isolineMillivolts);

}  // namespace beatfile
