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

ValueRange levelRange(const BeatLogRow& row) {
    ValueRange range;
    range.include(row.isolineMillivolts);
    for (const auto& value : row.strip->millivolts)
        if (value) range.include(*value);
    if (row.j.millivolts) range.include(*row.j.millivolts);
    if (row.st.millivolts) range.include(*row.st.millivolts);
    if (!(range.high > range.low))
        return ValueRange{range.low - emptyRangeMillivolts, range.high + emptyRangeMillivolts,
                          false};
    return range.padded(rangePadding);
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
    const ValueRange levels = levelRange(row);
    const double beforeMs = -stripBeforeSeconds * millisecondsPerSecond;
    const double afterMs = stripAfterSeconds * millisecondsPerSecond;
    const LinearScale x{beforeMs, afterMs, left, right};
    const LinearScale y{levels.low, levels.high, plotBottom, plotTop};
    // Milliseconds from the beat, for a sample of the record.
    const auto sampleMs = [&](double sample) {
        return (sample / settings.samplesPerSecond - row.beatSeconds) * millisecondsPerSecond;
    };

    std::string svg = "<g class=\"strip\">\n";
    svg += textElement(std::string("caption ") + verdictName(row.verdict), left, top + 11, "start",
                       caption(row));
    for (double ms = beforeMs; ms <= afterMs; ms += gridStepMilliseconds) {
        svg += lineElement(ms == 0 ? "beat-time" : "grid", x(ms), plotTop, x(ms), plotBottom);
        if (std::fmod(ms, labelStepMilliseconds) != 0) continue;
        const char* anchor = ms == afterMs ? "end" : ms == beforeMs ? "start" : "middle";
        svg += textElement("tick", x(ms), plotBottom + 12, anchor,
                           trimmedDecimal(ms, 0) + (ms == afterMs ? " ms" : ""));
    }
    svg += textElement("tick", left + 3, plotTop + 10, "start",
                       trimmedDecimal(levels.high, levelDecimals) + " mV");
    svg += textElement("tick", left + 3, plotBottom - 3, "start",
                       trimmedDecimal(levels.low, levelDecimals) + " mV");
    svg += lineElement("isoline", left, y(row.isolineMillivolts), right, y(row.isolineMillivolts));

    // The signal, broken at invalid samples and cut to the strip's time span.
    std::string points;
    const SignalStrip& samples = *row.strip;
    for (std::size_t index = 0; index < samples.millivolts.size(); ++index) {
        const double ms =
            sampleMs(static_cast<double>(samples.firstSample) + static_cast<double>(index));
        if (!samples.millivolts[index] || ms < beforeMs || ms > afterMs) {
            svg += polylineElement("signal", points);
            points.clear();
            continue;
        }
        if (!points.empty()) points += ' ';
        points += coordinate(x(ms)) + ',' + coordinate(y(*samples.millivolts[index]));
    }
    svg += polylineElement("signal", points);

    // Each point where its amplitude was read. J and ST lie a few pixels
    // apart: J is named on its left, ST on its right.
    const auto point = [&](const PointReading& reading, const char* cssClass, const char* name,
                           double side) {
        if (!reading.millivolts) return;
        const double ms = reading.sample
                              ? sampleMs(static_cast<double>(*reading.sample))
                              : (reading.seconds - row.beatSeconds) * millisecondsPerSecond;
        svg += circleElement(cssClass, x(ms), y(*reading.millivolts), pointRadius);
        svg += textElement(cssClass, x(ms) + side * pointLabelOffset,
                           y(*reading.millivolts) - pointLabelOffset, side < 0 ? "end" : "start",
                           name);
    };
    point(row.j, "point-j", "J", -1);
    point(row.st, "point-st", "ST", 1);
    svg += rectElement("frame", left, plotTop, width, stripPlotHeight);
    svg += "</g>\n";
    return svg;
}

}  // namespace

Panel stripsPanel(const std::vector<BeatLogRow>& rows, std::size_t reported,
                  const PictureSettings& settings, double top) {
    std::vector<const BeatLogRow*> drawn;
    for (const BeatLogRow& row : rows)
        if (row.strip && drawn.size() < settings.maxStrips) drawn.push_back(&row);

    std::string heading;
    if (reported == 0)
        heading = "No beat reported.";
    else if (drawn.size() == reported)
        heading = "The reported beats: all " + std::to_string(reported);
    else
        heading = "The reported beats: the first " + std::to_string(drawn.size()) + " of " +
                  std::to_string(reported);
    std::string svg = "<g class=\"strips-panel\">\n";
    svg += textElement("subtitle", marginLeft, top + 18, "start", heading);
    if (!drawn.empty())
        svg += textElement(
            "label", marginLeft, top + 34, "start",
            "Signal " + std::to_string(settings.signalNumber) + " from " + trimmedDecimal(stripBeforeSeconds * millisecondsPerSecond, 0) +
                " ms before to " + trimmedDecimal(stripAfterSeconds * millisecondsPerSecond, 0) +
                " ms after the beat; dashed: the isoline; J and ST: the samples whose "
                "amplitudes were read.");

    const double cellWidth =
        (pictureWidth - marginLeft - marginRight - (columns - 1) * columnGap) / columns;
    const double cellHeight = captionHeight + stripPlotHeight + tickLabelHeight + rowGap;
    for (std::size_t index = 0; index < drawn.size(); ++index) {
        const double left =
            marginLeft + static_cast<double>(index % columns) * (cellWidth + columnGap);
        const double cellTop =
            top + headerHeight + static_cast<double>(index / columns) * cellHeight;
        svg += strip(*drawn[index], settings, left, cellTop, cellWidth);
    }
    svg += "</g>\n";
    const std::size_t stripRows = (drawn.size() + columns - 1) / columns;
    return Panel{svg, headerHeight + static_cast<double>(stripRows) * cellHeight};
}

}  // namespace stlog
