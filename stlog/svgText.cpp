// SVG text helpers. Numbers go through the plain decimal writer, so a picture
// made under any locale is the same file.
#include "stlog/svgText.h"

#include "numbers/plainDecimal.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace stlog {

namespace {

constexpr int coordinateDecimals = 1;
constexpr int maxLabelDecimals = 6;
// A tick counts as inside the range when it misses by less than this part of a step.
constexpr double tickSlack = 1e-9;

}  // namespace

std::string escapeXml(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&apos;"; break;
            default:
                // Control characters other than tab and line breaks are not allowed in XML.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                    escaped += '?';
                else
                    escaped += c;
        }
    }
    return escaped;
}

std::string coordinate(double value) {
    const std::string text = numbers::plainFixed(value, coordinateDecimals);
    return text.empty() ? std::string("0") : text;
}

std::string lineElement(const std::string& cssClass, double x1, double y1, double x2, double y2) {
    return "<line class=\"" + cssClass + "\" x1=\"" + coordinate(x1) + "\" y1=\"" + coordinate(y1) +
           "\" x2=\"" + coordinate(x2) + "\" y2=\"" + coordinate(y2) + "\"/>\n";
}

std::string circleElement(const std::string& cssClass, double cx, double cy, double radius) {
    return "<circle class=\"" + cssClass + "\" cx=\"" + coordinate(cx) + "\" cy=\"" +
           coordinate(cy) + "\" r=\"" + coordinate(radius) + "\"/>\n";
}

std::string rectElement(const std::string& cssClass, double x, double y, double width,
                        double height) {
    return "<rect class=\"" + cssClass + "\" x=\"" + coordinate(x) + "\" y=\"" + coordinate(y) +
           "\" width=\"" + coordinate(width) + "\" height=\"" + coordinate(height) + "\"/>\n";
}

std::string textElement(const std::string& cssClass, double x, double y, const char* anchor,
                        const std::string& content) {
    return "<text class=\"" + cssClass + "\" x=\"" + coordinate(x) + "\" y=\"" + coordinate(y) +
           "\" text-anchor=\"" + anchor + "\">" + escapeXml(content) + "</text>\n";
}

std::string polylineElement(const std::string& cssClass, const std::string& points) {
    if (points.empty()) return std::string();
    return "<polyline class=\"" + cssClass + "\" points=\"" + points + "\"/>\n";
}

void ValueRange::include(double value) {
    if (!std::isfinite(value)) return;
    low = empty ? value : std::min(low, value);
    high = empty ? value : std::max(high, value);
    empty = false;
}

ValueRange ValueRange::padded(double part) const {
    const double padding = (high - low) * part;
    return ValueRange{low - padding, high + padding, empty};
}

double LinearScale::operator()(double value) const {
    const double width = valueHigh - valueLow;
    if (!(width != 0)) return (pixelLow + pixelHigh) / 2;
    return pixelLow + (value - valueLow) / width * (pixelHigh - pixelLow);
}

Ticks roundTicks(double low, double high, int wanted) {
    Ticks ticks;
    if (!std::isfinite(low) || !std::isfinite(high) || !(high > low) || wanted < 1) return ticks;
    const double rough = (high - low) / wanted;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double fraction = rough / power;
    const double factor = fraction < 1.5 ? 1 : fraction < 3.5 ? 2 : fraction < 7.5 ? 5 : 10;
    ticks.step = factor * power;
    const double first = std::ceil(low / ticks.step - tickSlack);
    const double last = std::floor(high / ticks.step + tickSlack);
    for (double index = first; index <= last; ++index) ticks.values.push_back(index * ticks.step);
    return ticks;
}

std::string tickLabel(double value, double step) {
    // The fewest decimals that write the step itself without a remainder.
    const auto exactWith = [step](int decimals) {
        const double scaled = step * std::pow(10.0, decimals);
        return std::fabs(scaled - std::round(scaled)) <= tickSlack * std::pow(10.0, decimals);
    };
    int decimals = 0;
    while (decimals < maxLabelDecimals && !exactWith(decimals)) ++decimals;
    return numbers::plainFixed(value, decimals);
}

std::string clockTime(double seconds, int decimals) {
    if (!std::isfinite(seconds)) return "-";
    const double scale = std::pow(10.0, decimals);
    const long long units = std::llround(std::fabs(seconds) * scale);
    const long long unitsPerSecond = std::llround(scale);
    const long long whole = units / unitsPerSecond;
    const auto twoDigits = [](long long value) {
        return (value < 10 ? "0" : "") + std::to_string(value);
    };
    std::string text = (seconds < 0 && units > 0 ? "-" : "") + std::to_string(whole / 3600) + ":" +
                       twoDigits(whole / 60 % 60) + ":" + twoDigits(whole % 60);
    if (decimals > 0) {
        std::string fraction = std::to_string(units % unitsPerSecond);
        text +=
            "." + std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
    }
    return text;
}

Ticks clockTicks(double lowSeconds, double highSeconds, int wanted) {
    constexpr double steps[] = {0.1, 0.2, 0.5, 1,    2,    5,    10,    15,    30,    60,   120,
                                300, 600, 900, 1800, 3600, 7200, 10800, 21600, 43200, 86400};
    Ticks ticks;
    if (!(highSeconds > lowSeconds) || wanted < 1) return ticks;
    ticks.step = steps[std::size(steps) - 1];
    for (double step : steps) {
        if ((highSeconds - lowSeconds) / step <= wanted) {
            ticks.step = step;
            break;
        }
    }
    const double first = std::ceil(lowSeconds / ticks.step - tickSlack);
    for (double index = first; index * ticks.step <= highSeconds + tickSlack * ticks.step; ++index)
        ticks.values.push_back(index * ticks.step);
    return ticks;
}

}  // namespace stlog
