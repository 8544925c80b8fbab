// The two panels of the picture, each drawn from a given top edge; each
// returns its SVG text and the height it takes.
#pragma once

#include "stlog/beatLogRow.h"
#include "stlog/svgPicture.h"

#include <string>
#include <vector>

namespace stlog {

constexpr double pictureWidth = 1000;

struct Panel {
    std::string svg;
    double height = 0;
};

Panel trendPanel(const std::vector<BeatLogRow>& rows, const PictureSettings& settings, double top);
Panel stripsPanel(const std::vector<BeatLogRow>& rows, const PictureSettings& settings, double top);

}  // namespace stlog
