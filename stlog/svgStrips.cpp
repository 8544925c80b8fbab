// The strips panel: signal 0 from 200 ms before to 400 ms after each reported
// beat that carries a strip, with the isoline level and the J and ST points
// where the amplitudes were read.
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
constexpr double headerHeight = 44;
constexpr int columns = 4;
constexpr double columnGap = 16;
constexpr double captionHeight = 16;
constexpr double stripPlotHeight = 90;
constexpr double tickLabelHeight = 16;
constexpr double rowGap = 12;
constexpr double millisecondsPerSecond = 1000;
constexpr double gridStepMilliseconds = 100;
constexpr double labelStepMilliseconds = 200;
constexpr double rangePadding = 0.1;
constexpr double emptyRangeMillivolts = 0.1;  // half height of a strip whose signal is flat
constexpr double pointRadius = 3;
constexpr double pointLabelOffset = 4;
constexpr int captionDecimals = 3;
constexpr int levelDecimals = 2;

struct Range {
    double low = 0;
    double high = 0;
};

std::string line(const char* cssClass, double x1, double y1, double x2, double y2) {
    return std::string("<line class=\"") + cssClass + "\" x1=\"" + coordinate(x1) + "\" y1=\"" +
           coordinate(y1) + "\" x2=\"" + coordinate(x2) + "\" y2=\"" + coordinate(y2) + "\"/>\n";
}

std::string text(double x, double y, const char* anchor, const std::string& content,
                 const std::string& cssClass) {
    return "<text class=\"" + cssClass + "\" x=\"" + coordinate(x) + "\" y=\"" +
           coordinate(y) + "\" text-anchor=\"" + anchor + "\">" + escapeXml(content) + "</text>\n";
}

Range levelRange(const BeatLogRow& row) {
    Range range{row.isolineMillivolts, row.isolineMillivolts};
    const auto include = [&range](double value) {
        if (!std::isfinite(value)) return;
        range.low = std::min(range.low, value);
        range.high = std::max(range.high, value);
    };
    for (const auto& value : row.strip->millivolts)
        if (value) include(*value);
    if (row.j.millivolts) include(*row.j.millivolts);
    if (row.st.millivolts) include(*row.st.millivolts);
    if (!(range.high > range.low))
        return Range{range.low - emptyRangeMillivolts, range.high + emptyRangeMillivolts};
    const double padding = (range.high - range.low) * rangePadding;
    return Range{range.low - padding, range.high + padding};
}

std::string caption(const BeatLogRow& row) {
    return "beat " + std::to_string(row.beatNumber) + " at " +
           trimmedDecimal(row.beatSeconds, captionDecimals) + " s: " + verdictName(row.verdict) +
           " " + trimmedDecimal(row.deviationMillimetres, captionDecimals) + " mm";
}

std::string strip(const BeatLogRow& row, const PictureSettings& settings, double left, double top,
                  double width) {
    const double plotTop = top + captionHeight;
    const double plotBottom = plotTop + stripPlotHeight;
    const double right = left + width;
    const Range levels = levelRange(row);
    const double beforeMs = -stripBeforeSeconds * millisecondsPerSecond;
    const double afterMs = stripAfterSeconds * millisecondsPerSecond;
    const LinearScale x{beforeMs, afterMs, left, right};
    const LinearScale y{levels.low, levels.high, plotBottom, plotTop};
    // Milliseconds from the beat, for a sample of the record.
    const auto sampleMs = [&](double sample) {
        return (sample / settings.samplesPerSecond - row.beatSeconds) * millisecondsPerSecond;
    };

    std::string svg = "<g class=\"strip\">\n";
    svg += text(left, top + 11, "start", caption(row), std::string("caption ") + verdictName(row.verdict));
    for (double ms = beforeMs; ms <= afterMs; ms += gridStepMilliseconds) {
        svg += line(ms == 0 ? "beat-time" : "grid", x(ms), plotTop, x(ms), plotBottom);
        if (std::fmod(ms, labelStepMilliseconds) == 0)
            svg += text(x(ms), plotBottom + 12,
                        ms == afterMs ? "end" : ms == beforeMs ? "start" : "middle",
                        trimmedDecimal(ms, 0) + (ms == afterMs ? " ms" : ""), "tick");
    }
    svg += text(left + 3, plotTop + 10, "start", trimmedDecimal(levels.high, levelDecimals) + " mV", "tick");
    svg += text(left + 3, plotBottom - 3, "start", trimmedDecimal(levels.low, levelDecimals) + " mV", "tick");
    svg += line("isoline", left, y(row.isolineMillivolts), right, y(row.isolineMillivolts));

    // The signal, broken at invalid samples and cut to the strip's time span.
    std::string points;
    const auto flush = [&svg, &points]() {
        if (!points.empty()) svg += "<polyline class=\"signal\" points=\"" + points + "\"/>\n";
        points.clear();
    };
    const SignalStrip& samples = *row.strip;
    for (std::size_t index = 0; index < samples.millivolts.size(); ++index) {
        const double ms = sampleMs(static_cast<double>(samples.firstSample) + static_cast<double>(index));
        if (!samples.millivolts[index] || ms < beforeMs || ms > afterMs) {
            flush();
            continue;
        }
        if (!points.empty()) points += ' ';
        points += coordinate(x(ms)) + ',' + coordinate(y(*samples.millivolts[index]));
    }
    flush();

    const auto point = [&](const PointReading& reading, const char* cssClass, const char* name,
                           double side) {
        if (!reading.millivolts) return;
        const double ms = reading.sample ? sampleMs(static_cast<double>(*reading.sample))
                                         : (reading.seconds - row.beatSeconds) * millisecondsPerSecond;
        svg += "<circle class=\"" + std::string(cssClass) + "\" cx=\"" + coordinate(x(ms)) +
               "\" cy=\"" + coordinate(y(*reading.millivolts)) + "\" r=\"" + coordinate(pointRadius) +
               "\"/>\n";
        // J and ST lie a few pixels apart: J is named on its left, ST on its right.
        const bool leftOfPoint = side < 0;
        svg += text(x(ms) + side * pointLabelOffset, y(*reading.millivolts) - pointLabelOffset,
                    leftOfPoint ? "end" : "start", name, cssClass);
    };
    point(row.j, "point-j", "J", -1);
    point(row.st, "point-st", "ST", 1);
    svg += "<rect class=\"frame\" x=\"" + coordinate(left) + "\" y=\"" + coordinate(plotTop) +
           "\" width=\"" + coordinate(width) + "\" height=\"" + coordinate(stripPlotHeight) + "\"/>\n";
    svg += "</g>\n";
    return svg;
}

}  // namespace

Panel stripsPanel(const std::vector<BeatLogRow>& rows, const PictureSettings& settings, double top) {
    std::size_t reported = 0;
    std::vector<const BeatLogRow*> drawn;
    for (const BeatLogRow& row : rows) {
        if (!isReported(row.verdict)) continue;
        ++reported;
        if (row.strip && drawn.size() < settings.maxStrips) drawn.push_back(&row);
    }

    std::string heading;
    if (reported == 0)
        heading = "No beat reported.";
    else if (drawn.size() == reported)
        heading = "The reported beats: all " + std::to_string(reported);
    else
        heading = "The reported beats: the first " + std::to_string(drawn.size()) + " of " +
                  std::to_string(reported);
    std::string svg = "<g class=\"strips-panel\">\n";
    svg += text(marginLeft, top + 18, "start", heading, "subtitle");
    if (!drawn.empty())
        svg += text(marginLeft, top + 34, "start",
                    "Signal 0 from " + trimmedDecimal(stripBeforeSeconds * millisecondsPerSecond, 0) +
                        " ms before to " +
                        trimmedDecimal(stripAfterSeconds * millisecondsPerSecond, 0) +
                        " ms after the beat; dashed: the isoline; J and ST: the samples whose "
                        "amplitudes were read.",
                    "label");

    const double cellWidth =
        (pictureWidth - marginLeft - marginRight - (columns - 1) * columnGap) / columns;
    const double cellHeight = captionHeight + stripPlotHeight + tickLabelHeight + rowGap;
    for (std::size_t index = 0; index < drawn.size(); ++index) {
        const double left = marginLeft + static_cast<double>(index % columns) * (cellWidth + columnGap);
        const double cellTop = top + headerHeight + static_cast<double>(index / columns) * cellHeight;
        svg += strip(*drawn[index], settings, left, cellTop, cellWidth);
    }
    svg += "</g>\n";
    const std::size_t stripRows = (drawn.size() + columns - 1) / columns;
    return Panel{svg, headerHeight + static_cast<double>(stripRows) * cellHeight};
}

}  // namespace stlog
