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

Panel trendPanel(const std::vector<TrendPoint>& points, const PictureSettings& settings, double top);
// rows: the beats whose strips may be drawn; reported: how many beats were reported in all.
Panel stripsPanel(const std::vector<BeatLogRow>& rows, std::size_t reported,
                  const PictureSettings& settings, double top);

}  // namespace stlog
