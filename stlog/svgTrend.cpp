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

struct Range {
    double low = 0;
    double high = 0;
};

bool hasDeviation(const BeatLogRow& row) {
    return row.verdict != Verdict::unmeasured && std::isfinite(row.deviationMillimetres);
}

Range timeRange(const std::vector<BeatLogRow>& rows, const PictureSettings& settings) {
    if (settings.endSeconds > settings.startSeconds)
        return Range{settings.startSeconds, settings.endSeconds};
    Range range{0, 0};
    bool any = false;
    for (const BeatLogRow& row : rows) {
        if (!std::isfinite(row.beatSeconds)) continue;
        range.low = any ? std::min(range.low, row.beatSeconds) : row.beatSeconds;
        range.high = any ? std::max(range.high, row.beatSeconds) : row.beatSeconds;
        any = true;
    }
    if (!(range.high > range.low)) range = Range{range.low - 1, range.low + 1};
    return range;
}

// Every deviation, zero, both thresholds and the bound, with some room around them.
Range deviationRange(const std::vector<BeatLogRow>& rows, const PictureSettings& settings) {
    Range range{0, 0};
    const auto include = [&range](double value) {
        if (!std::isfinite(value)) return;
        range.low = std::min(range.low, value);
        range.high = std::max(range.high, value);
    };
    include(settings.elevationThresholdMillivolts * millimetresPerMillivolt);
    include(-settings.depressionThresholdMillivolts * millimetresPerMillivolt);
    include(settings.boundMillimetres);
    for (const BeatLogRow& row : rows)
        if (hasDeviation(row)) include(row.deviationMillimetres);
    const double padding = (range.high - range.low) * rangePadding;
    return Range{range.low - padding, range.high + padding};
}

std::string counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string summary(const std::vector<BeatLogRow>& rows) {
    const auto of = [&rows](Verdict verdict) {
        return static_cast<std::size_t>(std::count_if(
            rows.begin(), rows.end(), [verdict](const BeatLogRow& row) { return row.verdict == verdict; }));
    };
    return counted(rows.size(), "beat", "beats") + ": " +
           counted(of(Verdict::elevation), "elevation", "elevations") + " and " +
           counted(of(Verdict::depression), "depression", "depressions") + " reported, " +
           counted(of(Verdict::notBelowBound), "elevation", "elevations") + " above the bound, " +
           counted(of(Verdict::unmeasured), "beat", "beats") + " unmeasured";
}

std::string key(double top) {
    struct Entry {
        Verdict verdict;
        const char* text;
    };
    const Entry entries[] = {
        {Verdict::elevation, "elevation (reported)"},
        {Verdict::depression, "depression (reported)"},
        {Verdict::notBelowBound, "above the bound (not reported)"},
        {Verdict::none, "within the thresholds"},
        {Verdict::unmeasured, "unmeasured"},
    };
    // Wide enough for the text of an entry in the 11 px sans-serif.
    constexpr double characterWidth = 6.2;
    constexpr double entryGap = 30;
    std::string svg;
    double x = marginLeft;
    for (const Entry& entry : entries) {
        const std::string name = verdictName(entry.verdict);
        if (entry.verdict == Verdict::unmeasured)
            svg += "<line class=\"key " + name + "\" x1=\"" + coordinate(x) + "\" y1=\"" +
                   coordinate(top - 5) + "\" x2=\"" + coordinate(x) + "\" y2=\"" +
                   coordinate(top + 5) + "\"/>\n";
        else
            svg += "<circle class=\"key " + name + "\" cx=\"" + coordinate(x) + "\" cy=\"" +
                   coordinate(top) + "\" r=\"" + coordinate(reportedDotRadius + 1) + "\"/>\n";
        svg += "<text x=\"" + coordinate(x + 8) + "\" y=\"" + coordinate(top + 4) + "\">" +
               entry.text + "</text>\n";
        x += 8 + characterWidth * static_cast<double>(std::char_traits<char>::length(entry.text)) +
             entryGap;
    }
    return svg;
}

std::string horizontalLine(const char* cssClass, double left, double right, double y) {
    return std::string("<line class=\"") + cssClass + "\" x1=\"" + coordinate(left) + "\" y1=\"" +
           coordinate(y) + "\" x2=\"" + coordinate(right) + "\" y2=\"" + coordinate(y) + "\"/>\n";
}

std::string text(double x, double y, const char* anchor, const std::string& content,
                 const char* cssClass = "label") {
    return std::string("<text class=\"") + cssClass + "\" x=\"" + coordinate(x) + "\" y=\"" +
           coordinate(y) + "\" text-anchor=\"" + anchor + "\">" + escapeXml(content) + "</text>\n";
}

}  // namespace

Panel trendPanel(const std::vector<BeatLogRow>& rows, const PictureSettings& settings, double top) {
    const double left = marginLeft;
    const double right = pictureWidth - marginRight;
    const double plotTop = top + headerHeight;
    const double plotBottom = plotTop + plotHeight;

    const Range times = timeRange(rows, settings);
    const Range deviations = deviationRange(rows, settings);
    const LinearScale x{times.low, times.high, left, right};
    const LinearScale y{deviations.low, deviations.high, plotBottom, plotTop};
    const bool minutes = times.high - times.low > minutesAxisFromSeconds;
    const double axisUnit = minutes ? secondsPerMinute : 1;

    std::string title = "ST deviation of every beat, record " + settings.recordName + ", signal 0";
    if (!settings.signalDescription.empty()) title += " (" + settings.signalDescription + ")";
    std::string svg = "<g class=\"trend-panel\">\n";
    svg += text(left, top + 18, "start", title, "title");
    svg += text(left, top + 36, "start", summary(rows));
    svg += key(top + 52);

    // Grid and tick labels.
    const Ticks timeTicks = roundTicks(times.low / axisUnit, times.high / axisUnit, wantedTimeTicks);
    for (double value : timeTicks.values) {
        const double px = x(value * axisUnit);
        svg += "<line class=\"grid\" x1=\"" + coordinate(px) + "\" y1=\"" + coordinate(plotTop) +
               "\" x2=\"" + coordinate(px) + "\" y2=\"" + coordinate(plotBottom + tickLength) +
               "\"/>\n";
        svg += text(px, plotBottom + 16, "middle", tickLabel(value, timeTicks.step));
    }
    const Ticks deviationTicks = roundTicks(deviations.low, deviations.high, wantedDeviationTicks);
    for (double value : deviationTicks.values) {
        svg += horizontalLine(value == 0 ? "zero" : "grid", left - tickLength, right, y(value));
        svg += text(left - 7, y(value) + 4, "end", tickLabel(value, deviationTicks.step));
    }
    svg += text((left + right) / 2, plotBottom + 36, "middle", minutes ? "time [min]" : "time [s]",
                "axis-title");
    svg += "<text class=\"axis-title\" text-anchor=\"middle\" transform=\"translate(" +
           coordinate(left - 48) + " " + coordinate((plotTop + plotBottom) / 2) +
           ") rotate(-90)\">ST deviation [mm]</text>\n";

    // The lines that decide.
    struct Limit {
        double millimetres;
        const char* cssClass;
        std::string name;
    };
    const double elevationMm = settings.elevationThresholdMillivolts * millimetresPerMillivolt;
    const double depressionMm = -settings.depressionThresholdMillivolts * millimetresPerMillivolt;
    const Limit limits[] = {
        {elevationMm, "limit elevation", "elevation threshold " + trimmedDecimal(elevationMm, labelDecimals) + " mm"},
        {depressionMm, "limit depression", "depression threshold " + trimmedDecimal(depressionMm, labelDecimals) + " mm"},
        {settings.boundMillimetres, "limit above-4mm",
         "bound of reported elevations " + trimmedDecimal(settings.boundMillimetres, labelDecimals) + " mm"},
    };
    std::string limitLabels;  // drawn last, over the marks
    for (const Limit& limit : limits) {
        if (!std::isfinite(limit.millimetres)) continue;
        svg += horizontalLine(limit.cssClass, left, right, y(limit.millimetres));
        limitLabels += text(right - 4, y(limit.millimetres) - 4, "end", limit.name, "limit-label");
    }

    // The trend line, broken at every beat without a deviation.
    std::string points;
    const auto flush = [&svg, &points]() {
        if (!points.empty()) svg += "<polyline class=\"trend\" points=\"" + points + "\"/>\n";
        points.clear();
    };
    for (const BeatLogRow& row : rows) {
        if (!hasDeviation(row) || !std::isfinite(row.beatSeconds)) {
            flush();
            continue;
        }
        if (!points.empty()) points += ' ';
        points += coordinate(std::clamp(x(row.beatSeconds), left, right)) + ',' + coordinate(y(row.deviationMillimetres));
    }
    flush();

    // One mark a beat; the reported ones last, so that no plain dot hides them.
    const auto mark = [&](const BeatLogRow& row) {
        const std::string name = verdictName(row.verdict);
        // A beat outside the time axis (past the record's end) sits at its edge.
        const double px = std::isfinite(row.beatSeconds) ? std::clamp(x(row.beatSeconds), left, right) : left;
        if (!hasDeviation(row)) {
            svg += "<line class=\"beat unmeasured\" x1=\"" + coordinate(px) + "\" y1=\"" +
                   coordinate(plotBottom - unmeasuredTickLength) + "\" x2=\"" + coordinate(px) +
                   "\" y2=\"" + coordinate(plotBottom) + "\"/>\n";
            return;
        }
        const double radius = row.verdict == Verdict::none ? plainDotRadius : reportedDotRadius;
        svg += "<circle class=\"beat " + name + "\" cx=\"" + coordinate(px) + "\" cy=\"" +
               coordinate(y(row.deviationMillimetres)) + "\" r=\"" + coordinate(radius) + "\"/>\n";
    };
    for (const BeatLogRow& row : rows)
        if (row.verdict == Verdict::none || !hasDeviation(row)) mark(row);
    for (const BeatLogRow& row : rows)
        if (row.verdict != Verdict::none && hasDeviation(row)) mark(row);

    svg += limitLabels;
    svg += "<rect class=\"frame\" x=\"" + coordinate(left) + "\" y=\"" + coordinate(plotTop) +
           "\" width=\"" + coordinate(right - left) + "\" height=\"" + coordinate(plotHeight) +
           "\"/>\n";
    svg += "</g>\n";
    return Panel{svg, headerHeight + plotHeight + axisHeight};
}

}  // namespace stlog
