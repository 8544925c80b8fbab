// Pairing each QRS that the cardiologist marked with what another source
// gives for the same beat: a row of our log, or another annotator's QRS mark.
#pragma once

#include "bench/beatLog.h"
#include "bench/qrsMarks.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace bench {

// How far a beat's annotation or another annotator's peak may lie from the
// marked QRS peak and still be that beat. Beat annotations sit anywhere from
// the QRS onset to its peak (on the European ST-T excerpts some 70 ms before
// the peak), and two beats lie 300 ms apart even at 200 a minute: 150 ms
// takes the one beat and never its neighbour.
constexpr double matchBoundMs = 150;

// The bound in samples at a sampling frequency (per second).
std::int64_t matchBoundSamples(double frequency);

// The index of the row whose beat_sample lies nearest peak, within bound
// samples; the earlier one of two as near; none beyond the bound.
std::optional<std::size_t> nearestRow(const std::vector<LogRow>& rows, std::int64_t peak,
                                      std::int64_t bound);

// The same among marks, by their peaks.
std::optional<std::size_t> nearestMark(const std::vector<QrsMark>& marks, std::int64_t peak,
                                       std::int64_t bound);

// One QRS for a beat that an annotator marked on each channel apart: from the
// earliest onset to the latest end of the channels' marks nearest peak, as a
// QRS on several leads begins where the first begins and ends where the last
// ends. None when no channel has a mark within the bound.
std::optional<QrsMark> spanOverChannels(const std::vector<std::vector<QrsMark>>& channels,
                                        std::int64_t peak, std::int64_t bound);

// The marks of beats of the kinds that build our average (buildsAverage), by
// the label of the row each matches; a mark without a row stays, to count as
// unmatched. Every source is scored on these alone: we measure the other
// beats on the normal beats' average, whose QRS is not theirs (sel213's marked
// beats are fusion beats every other).
std::vector<QrsMark> marksOfNormalBeats(const std::vector<QrsMark>& marks,
                                        const std::vector<LogRow>& rows, std::int64_t bound);

}  // namespace bench
