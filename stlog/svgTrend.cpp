// The trend panel: ST deviation in mm of every beat against time, with the
// elevation and depression thresholds and the bound of the reported
// elevations as lines. Measured beats are dots on a line that breaks at
// every unmeasured beat; an unmeasured beat is a tick on the time axis.
#include "stlog/plainDecimal.h"
#include "stlog/svgParts.h"
#include "stlog/svgText.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace stlog {

namespace {

constexpr double marginLeft = 70;
constexpr double marginRight = 20;
constexpr double headerHeight = 62;  // title, summary and key
constexpr double plotHeight = 280;
constexpr double axisHeight = 44;  // tick labels and the axis title below the plot
constexpr double millimetresPerMillivolt = 10;
constexpr double secondsPerMinute = 60;
// Beyond ten minutes, seconds make long tick labels: the axis counts minutes.
constexpr double minutesAxisFromSeconds = 600;
constexpr double rangePadding = 0.05;  // part of the value range left free above and below
constexpr int wantedTimeTicks = 10;
constexpr int wantedDeviationTicks = 6;
constexpr double tickLength = 4;
constexpr double unmeasuredTickLength = 10;
constexpr double reportedDotRadius = 2.6;
constexpr double plainDotRadius = 1.4;
constexpr int labelDecimals = 3;
// Wide enough for the text of a key entry in the 11 px sans-serif.
constexpr double characterWidth = 6.2;
constexpr double keyEntryGap = 30;
// Room for the panel's fixed parts, and for each beat's dot and point of the line.
constexpr std::size_t panelBytes = 16384;
constexpr std::size_t bytesPerLinePoint = 24;
constexpr std::size_t bytesPerBeat = 96;  // above what a dot and a point take

bool hasDeviation(const TrendPoint& row) {
    return row.verdict != Verdict::unmeasured && std::isfinite(row.deviationMillimetres);
}

ValueRange timeRange(const std::vector<TrendPoint>& rows, const PictureSettings& settings) {
    if (settings.endSeconds > settings.startSeconds)
        return ValueRange{settings.startSeconds, settings.endSeconds, false};
    ValueRange range;
    for (const TrendPoint& row : rows) range.include(row.seconds);
    if (!(range.high > range.low)) range = ValueRange{range.low - 1, range.low + 1, false};
    return range;
}

// Every deviation, zero, both thresholds and the bound, with some room around them.
ValueRange deviationRange(const std::vector<TrendPoint>& rows, const PictureSettings& settings) {
    ValueRange range;
    range.include(0);
    range.include(settings.elevationThresholdMillivolts * millimetresPerMillivolt);
    range.include(-settings.depressionThresholdMillivolts * millimetresPerMillivolt);
    if (std::isfinite(settings.boundMillimetres)) range.include(settings.boundMillimetres);
    for (const TrendPoint& row : rows)
        if (hasDeviation(row)) range.include(row.deviationMillimetres);
    return range.padded(rangePadding);
}

std::string counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string summary(const std::vector<TrendPoint>& rows) {
    const auto of = [&rows](Verdict verdict) {
        return static_cast<std::size_t>(
            std::count_if(rows.begin(), rows.end(),
                          [verdict](const TrendPoint& row) { return row.verdict == verdict; }));
    };
    return counted(rows.size(), "beat", "beats") + ": " +
           counted(of(Verdict::elevation), "elevation", "elevations") + " and " +
           counted(of(Verdict::depression), "depression", "depressions") + " reported, " +
           counted(of(Verdict::notBelowBound), "elevation", "elevations") + " above the bound, " +
           counted(of(Verdict::unmeasured), "beat", "beats") + " unmeasured";
}

std::string key(double left, double y) {
    const struct {
        Verdict verdict;
        const char* text;
    } entries[] = {
        {Verdict::elevation, "elevation (reported)"},
        {Verdict::depression, "depression (reported)"},
        {Verdict::notBelowBound, "above the bound (not reported)"},
        {Verdict::none, "within the thresholds"},
        {Verdict::unmeasured, "unmeasured"},
    };
    std::string svg;
    double x = left;
    for (const auto& entry : entries) {
        const std::string cssClass = std::string("key ") + verdictName(entry.verdict);
        if (entry.verdict == Verdict::unmeasured)
            svg += lineElement(cssClass, x, y - 5, x, y + 5);
        else
            svg += circleElement(cssClass, x, y, reportedDotRadius + 1);
        svg += textElement("label", x + 8, y + 4, "start", entry.text);
        x += 8 + characterWidth * static_cast<double>(std::char_traits<char>::length(entry.text)) +
             keyEntryGap;
    }
    return svg;
}

}  // namespace

Panel trendPanel(const std::vector<TrendPoint>& rows, const PictureSettings& settings, double top) {
    const double left = marginLeft;
    const double right = pictureWidth - marginRight;
    const double plotTop = top + headerHeight;
    const double plotBottom = plotTop + plotHeight;

    const ValueRange times = timeRange(rows, settings);
    const ValueRange deviations = deviationRange(rows, settings);
    const LinearScale x{times.low, times.high, left, right};
    const LinearScale y{deviations.low, deviations.high, plotBottom, plotTop};
    // A beat outside the time axis (past the record's end) sits at its edge.
    const auto beatX = [&](const TrendPoint& row) {
        return std::isfinite(row.seconds) ? std::clamp(x(row.seconds), left, right) : left;
    };
    const bool minutes = times.high - times.low > minutesAxisFromSeconds;
    const double axisUnit = minutes ? secondsPerMinute : 1;

    std::string title = settings.trendName + " of every beat, record " + settings.recordName +
                        ", signal " + std::to_string(settings.signalNumber);
    if (!settings.signalDescription.empty()) title += " (" + settings.signalDescription + ")";
    std::string svg = "<g class=\"trend-panel\">\n";
    // One allocation for a record of any length: a dot and a point of the line a beat.
    svg.reserve(panelBytes + rows.size() * bytesPerBeat);
    svg += textElement("title", left, top + 18, "start", title);
    svg += textElement("label", left, top + 36, "start", summary(rows));
    svg += key(left, top + 52);

    // Grid and tick labels.
    const Ticks timeTicks =
        roundTicks(times.low / axisUnit, times.high / axisUnit, wantedTimeTicks);
    for (double value : timeTicks.values) {
        const double px = x(value * axisUnit);
        svg += lineElement("grid", px, plotTop, px, plotBottom + tickLength);
        svg +=
            textElement("label", px, plotBottom + 16, "middle", tickLabel(value, timeTicks.step));
    }
    const Ticks deviationTicks = roundTicks(deviations.low, deviations.high, wantedDeviationTicks);
    for (double value : deviationTicks.values) {
        svg +=
            lineElement(value == 0 ? "zero" : "grid", left - tickLength, y(value), right, y(value));
        svg += textElement("label", left - 7, y(value) + 4, "end",
                           tickLabel(value, deviationTicks.step));
    }
    svg += textElement("axis-title", (left + right) / 2, plotBottom + 36, "middle",
                       minutes ? "time [min]" : "time [s]");
    svg += "<text class=\"axis-title\" text-anchor=\"middle\" transform=\"translate(" +
           coordinate(left - 48) + " " + coordinate((plotTop + plotBottom) / 2) +
           ") rotate(-90)\">ST deviation [mm]</text>\n";

    // The lines that decide.
    const double elevationMm = settings.elevationThresholdMillivolts * millimetresPerMillivolt;
    const double depressionMm = -settings.depressionThresholdMillivolts * millimetresPerMillivolt;
    const struct {
        double millimetres;
        const char* cssClass;
        std::string name;
    } limits[] = {
        {elevationMm, "limit elevation",
         "elevation threshold " + trimmedDecimal(elevationMm, labelDecimals) + " mm"},
        {depressionMm, "limit depression",
         "depression threshold " + trimmedDecimal(depressionMm, labelDecimals) + " mm"},
        {settings.boundMillimetres, "limit above-4mm",
         "bound of reported elevations " +
             trimmedDecimal(settings.boundMillimetres, labelDecimals) + " mm"},
    };
    std::string limitLabels;  // drawn last, over the marks
    for (const auto& limit : limits) {
        if (!std::isfinite(limit.millimetres)) continue;
        svg += lineElement(limit.cssClass, left, y(limit.millimetres), right, y(limit.millimetres));
        limitLabels +=
            textElement("limit-label", right - 4, y(limit.millimetres) - 4, "end", limit.name);
    }

    // The trend line, broken at every beat without a deviation.
    std::string points;
    points.reserve(rows.size() * bytesPerLinePoint);
    for (const TrendPoint& row : rows) {
        if (!hasDeviation(row)) {
            svg += polylineElement("trend", points);
            points.clear();
            continue;
        }
        if (!points.empty()) points += ' ';
        points += coordinate(beatX(row)) + ',' + coordinate(y(row.deviationMillimetres));
    }
    svg += polylineElement("trend", points);

    // One mark a beat; the reported ones last, so that no plain dot hides them.
    const auto mark = [&](const TrendPoint& row) {
        const std::string cssClass = std::string("beat ") + verdictName(row.verdict);
        if (!hasDeviation(row)) {
            svg += lineElement("beat unmeasured", beatX(row), plotBottom - unmeasuredTickLength,
                               beatX(row), plotBottom);
            return;
        }
        const double radius = row.verdict == Verdict::none ? plainDotRadius : reportedDotRadius;
        svg += circleElement(cssClass, beatX(row), y(row.deviationMillimetres), radius);
    };
    const auto drawnFirst = [&](const TrendPoint& row) {
        return row.verdict == Verdict::none || !hasDeviation(row);
    };
    for (const TrendPoint& row : rows)
        if (drawnFirst(row)) mark(row);
    for (const TrendPoint& row : rows)
        if (!drawnFirst(row)) mark(row);

    svg += limitLabels;
    svg += rectElement("frame", left, plotTop, right - left, plotHeight);
    svg += "</g>\n";
    return Panel{std::move(svg), headerHeight + plotHeight + axisHeight};
}

}  // namespace stlog
