// The picture of a whole record: the ST deviation of every beat against time,
// and below it strips of signal 0 around the reported beats. One
// self-contained SVG file: no scripts, no external fonts or files.
#pragma once

#include "stlog/beatLogRow.h"

#include <cstddef>
#include <string>
#include <vector>

namespace stlog {

struct PictureSettings {
    std::string recordName;
    std::string signalDescription;  // of signal 0, e.g. "MLII"; may be empty
    double samplesPerSecond = 360;  // of the record, to place the strips' samples in time
    double elevationThresholdMillivolts = 0;
    double depressionThresholdMillivolts = 0;
    double boundMillimetres = 4;  // elevations from here on are not reported
    // The time axis; an empty range (end not after start) fits the beats.
    double startSeconds = 0;
    double endSeconds = 0;
    // Most strips drawn; the rows carry strips for at most this many beats.
    std::size_t maxStrips = 0;
};

// The beats whose strips the picture draws, as indexes into rows in their
// order: the beats that matter most to a reader. Of each kind of beat that
// stands out (reported elevations and depressions, elevations above the
// bound) the most extreme first, taken in turn from each kind, each at least
// a (2 x maxStrips)th of the time axis away from the beats of its kind
// already taken, so that the strips spread over the record's episodes; at
// most maxStrips in all.
std::vector<std::size_t> chooseStripBeats(const std::vector<BeatLogRow>& rows,
                                          const PictureSettings& settings);

// The rows that carry a strip get one drawn, in their order.
std::string renderPicture(const std::vector<BeatLogRow>& rows, const PictureSettings& settings);

}  // namespace stlog
