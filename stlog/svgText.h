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

// Elements of the picture; every class a style sheet rule names.
std::string lineElement(const std::string& cssClass, double x1, double y1, double x2, double y2);
std::string circleElement(const std::string& cssClass, double cx, double cy, double radius);
std::string rectElement(const std::string& cssClass, double x, double y, double width,
                        double height);
// anchor: "start", "middle" or "end"; content is escaped here.
std::string textElement(const std::string& cssClass, double x, double y, const char* anchor,
                        const std::string& content);
// One polyline through points given as "x,y x,y ..."; nothing for no points.
std::string polylineElement(const std::string& cssClass, const std::string& points);

// The smallest range that holds every finite value given to it.
struct ValueRange {
    double low = 0;
    double high = 0;
    bool empty = true;
    void include(double value);
    // Widened by part of its width on both sides.
    ValueRange padded(double part) const;
};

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

// A time as people read it off a recorder: h:mm:ss, with a fraction of
// decimals digits when asked ("0:25:13.4"); a negative time gets a '-'.
std::string clockTime(double seconds, int decimals);

// Round times for a time axis, about 'wanted' of them from low to high
// seconds: steps of 1, 2, 5, 10, 15 or 30 seconds or minutes, or of 1, 2, 3,
// 6 or 12 hours (a tenth, a fifth or half a second for short stretches).
Ticks clockTicks(double lowSeconds, double highSeconds, int wanted);

}  // namespace stlog
