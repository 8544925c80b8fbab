// Small pieces of SVG text shared by the trend and the strips: escaping,
// coordinates, linear scales and axis ticks at round numbers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace stlog {

std::string escapeXml(std::string_view text);

// A coordinate in user units, one decimal: a tenth of a pixel is finer than
// any screen shows, and it keeps a picture of thousands of beats small.
std::string coordinate(double value);

// Maps a value range onto a pixel range; a range of zero width maps to its middle.
struct LinearScale {
    double valueLow = 0;
    double valueHigh = 1;
    double pixelLow = 0;
    double pixelHigh = 1;
    double operator()(double value) const;
};

// Round values (1, 2 or 5 times a power of ten apart) from low to high,
// about 'wanted' of them.
struct Ticks {
    std::vector<double> values;
    double step = 1;
};
Ticks roundTicks(double low, double high, int wanted);

// A tick value with as many decimals as its step needs.
std::string tickLabel(double value, double step);

}  // namespace stlog
