// The picture of a whole record: the ST deviation of every beat against time,
// and below it strips of the signal around the beats that stand out. One
// self-contained SVG file: no scripts, no external fonts or files.
#pragma once

#include "stlog/beatLogRow.h"
#include "stlog/pictureData.h"

#include <cstddef>
#include <string>
#include <vector>

namespace stlog {

TrendPoint trendPointOf(const BeatLogRow& row);

// Whether the picture counts a beat of this verdict among those that stand out.
bool standsOut(Verdict verdict);

// The beats whose strips the picture draws, as indexes into points in their
// order: the beats that matter most to a reader. Of each kind of beat that
// stands out (elevations and depressions beyond the thresholds, elevations above the
// bound) the most extreme first, taken in turn from each kind, each at least
// a (2 x maxStrips)th of the time axis away from the beats of its kind
// already taken, so that the strips spread over the record's episodes; at
// most maxStrips in all.
std::vector<std::size_t> chooseStripBeats(const std::vector<TrendPoint>& points,
                                          const PictureSettings& settings);
std::vector<std::size_t> chooseStripBeats(const std::vector<BeatLogRow>& rows,
                                          const PictureSettings& settings);

// What a picture is drawn from and how.
struct Picture {
    PictureData data;
    PictureSettings settings;
};

std::string renderPicture(const PictureData& data, const PictureSettings& settings);
// The same text written to write in pieces, without being held whole: the
// first failure write gave (nothing more is written after it).
common::Status writePicture(const PictureData& data, const PictureSettings& settings,
                            const PictureSink& write);
// Several signals' pictures as one: their trends one below the other, then
// their strips. One picture gives what writePicture gives.
common::Status writePictures(const std::vector<Picture>& pictures, const PictureSink& write);
// The same from every row of the log: the rows that carry a strip get one
// drawn, in their order.
std::string renderPicture(const std::vector<BeatLogRow>& rows, const PictureSettings& settings);

}  // namespace stlog
