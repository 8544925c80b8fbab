// SVG text helpers. Numbers go through the plain decimal writer, so a picture
// made under any locale is the same file.
#include "stlog/svgText.h"

#include "stlog/plainDecimal.h"

#include <cmath>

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
    const std::string text = fixedDecimal(value, coordinateDecimals);
    return text.empty() ? std::string("0") : text;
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
    int decimals = 0;
    while (decimals < maxLabelDecimals &&
           std::fabs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) >
               tickSlack * std::pow(10.0, decimals))
        ++decimals;
    return fixedDecimal(value, decimals);
}

}  // namespace stlog
