// The two panels of the picture, each drawn from a given top edge; each
// returns its SVG text and the height it takes.
#pragma once

#include "stlog/beatLogRow.h"
#include "stlog/pictureData.h"

#include <string>
#include <vector>

namespace stlog {

constexpr double pictureWidth = 1000;

struct Panel {
    std::string svg;
    double height = 0;
};

// The trend panel's height: whatever the beats, but with a line for every
// few episodes listed under it.
double trendPanelHeight(const PictureData& data, const PictureSettings& settings);
// Writes the trend panel to write in pieces of a few dozen KiB, so that its
// text (a dot and a point of the line a beat) is never held whole; the first
// failure write gave.
common::Status writeTrendPanel(const PictureData& data, const PictureSettings& settings, double top,
                               const PictureSink& write);
// rows: the beats whose strips may be drawn, relative: what the adaptive
// method adds to each (empty, or one a row); standingOut: how many beats
// stand out in all.
Panel stripsPanel(const std::vector<BeatLogRow>& rows, const std::vector<RelativeStrip>& relative,
                  std::size_t standingOut, const PictureSettings& settings, double top);

}  // namespace stlog
