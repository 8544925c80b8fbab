// The strips panel: signal 0 from 200 ms before to 400 ms after each beat
// that carries a strip, on ECG paper: 1 mm is 40 ms across and 0.1 mV up
// (25 mm/s, 10 mm/mV), with a 1 mV calibration pulse at the start of each
// strip, the isoline level dashed and the J and ST points where the
// amplitudes were read. Every label sits outside the paper.
#include "stlog/plainDecimal.h"
#include "stlog/svgParts.h"
#include "stlog/svgText.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace stlog {

namespace {

constexpr double marginLeft = 70;
constexpr double marginRight = 20;
constexpr double headerHeight = 58;
constexpr double columnGap = 14;
constexpr double captionHeight = 28;  // two lines above each strip
constexpr double rowGap = 12;
constexpr double millisecondsPerSecond = 1000;

// The paper.
constexpr double pixelsPerMillimetre = 7;
constexpr double millisecondsPerMillimetre = 40;
constexpr double millivoltsPerMillimetre = 0.1;
constexpr int millimetresPerLargeSquare = 5;
constexpr double calibrationMillivolts = 1;
constexpr double calibrationWidthMillimetres = 5;  // 200 ms
constexpr double calibrationZoneMillimetres = 7;   // the pulse and a gap before the signal
constexpr double calibrationLeadMillimetres = 1;   // paper before the pulse
constexpr double headroomMillimetres = 2;          // paper above and below the signal
constexpr double tallestPaperMillimetres = 50;     // 5 mV; higher signals are cut at the edge

// J and ST lie about 11 ms (2 px) apart: J a ring around the dot of ST.
constexpr double jRadius = 4;
constexpr double stRadius = 2.2;
constexpr int captionDecimals = 1;
constexpr int deviationDecimals = 2;

double signalWidthMillimetres() {
    return (stripBeforeSeconds + stripAfterSeconds) * millisecondsPerSecond /
           millisecondsPerMillimetre;
}

double paperWidthMillimetres() { return calibrationZoneMillimetres + signalWidthMillimetres(); }

// The levels a strip shows, in mV: its signal, points, isoline and the top of
// the calibration pulse that rises from the isoline.
ValueRange levelRange(const BeatLogRow& row) {
    ValueRange range;
    range.include(row.isolineMillivolts);
    range.include(row.isolineMillivolts + calibrationMillivolts);
    for (const auto& value : row.strip->millivolts)
        if (value) range.include(*value);
    if (row.j.millivolts) range.include(*row.j.millivolts);
    if (row.st.millivolts) range.include(*row.st.millivolts);
    return range;
}

// The paper's bottom in mV for a strip: whole millimetres under its levels.
double paperBottomMillivolts(const ValueRange& levels) {
    return (std::floor(levels.low / millivoltsPerMillimetre) - headroomMillimetres) *
           millivoltsPerMillimetre;
}

// One height of paper for the strips of a row, in whole large squares: the
// tallest strip's levels, up to the tallest paper.
double paperHeightMillimetres(const std::vector<const BeatLogRow*>& strips) {
    double tallest = 0;
    for (const BeatLogRow* row : strips) {
        const ValueRange levels = levelRange(*row);
        tallest = std::max(tallest,
                           (levels.high - paperBottomMillivolts(levels)) / millivoltsPerMillimetre +
                               headroomMillimetres);
    }
    const double squares = std::ceil(tallest / millimetresPerLargeSquare - 1e-9);
    return std::min(tallestPaperMillimetres, std::max(1.0, squares) * millimetresPerLargeSquare);
}

const char* kindName(Verdict verdict) {
    switch (verdict) {
        case Verdict::elevation: return "elevation";
        case Verdict::depression: return "depression";
        case Verdict::notBelowBound: return "above the bound";
        case Verdict::none: return "within the thresholds";
        case Verdict::unmeasured: return "unmeasured";
    }
    return "";
}

std::string paper(double left, double top, double widthMm, double heightMm) {
    std::string svg;
    const double right = left + widthMm * pixelsPerMillimetre;
    const double bottom = top + heightMm * pixelsPerMillimetre;
    for (int mm = 0; mm <= static_cast<int>(std::lround(widthMm)); ++mm) {
        const double px = left + mm * pixelsPerMillimetre;
        svg += lineElement(mm % millimetresPerLargeSquare == 0 ? "paper-major" : "paper-minor", px,
                           top, px, bottom);
    }
    for (int mm = 0; mm <= static_cast<int>(std::lround(heightMm)); ++mm) {
        const double py = bottom - mm * pixelsPerMillimetre;
        svg += lineElement(mm % millimetresPerLargeSquare == 0 ? "paper-major" : "paper-minor",
                           left, py, right, py);
    }
    return svg;
}

std::string strip(const BeatLogRow& row, const PictureSettings& settings, double left, double top,
                  double paperHeightMm) {
    const double paperTop = top + captionHeight;
    const double paperBottom = paperTop + paperHeightMm * pixelsPerMillimetre;
    const double paperRight = left + paperWidthMillimetres() * pixelsPerMillimetre;
    const double signalLeft = left + calibrationZoneMillimetres * pixelsPerMillimetre;
    const double bottomMv = paperBottomMillivolts(levelRange(row));
    const double beforeMs = -stripBeforeSeconds * millisecondsPerSecond;
    const double afterMs = stripAfterSeconds * millisecondsPerSecond;
    const LinearScale x{beforeMs, afterMs, signalLeft, paperRight};
    const LinearScale y{bottomMv, bottomMv + paperHeightMm * millivoltsPerMillimetre, paperBottom,
                        paperTop};
    const auto levelY = [&](double millivolts) {
        return std::clamp(y(millivolts), paperTop, paperBottom);
    };
    // Milliseconds from the beat, for a sample of the record.
    const auto sampleMs = [&](double sample) {
        return (sample / settings.samplesPerSecond - row.beatSeconds) * millisecondsPerSecond;
    };

    std::string svg = "<g class=\"strip\">\n";
    svg += textElement("caption", left, top + 11, "start",
                       clockTime(row.beatSeconds, captionDecimals) + ", beat " +
                           std::to_string(row.beatNumber));
    svg += textElement(std::string("caption ") + verdictName(row.verdict), left, top + 23, "start",
                       std::string(kindName(row.verdict)) + " " +
                           (row.deviationMillimetres > 0 ? "+" : "") +
                           trimmedDecimal(row.deviationMillimetres, deviationDecimals) + " mm");
    svg += paper(left, paperTop, paperWidthMillimetres(), paperHeightMm);
    svg += lineElement("beat-time", x(0), paperTop, x(0), paperBottom);

    // The calibration pulse: 1 mV up from the isoline for 200 ms.
    const double pulseLeft = left + calibrationLeadMillimetres * pixelsPerMillimetre;
    const double pulseRight = pulseLeft + calibrationWidthMillimetres * pixelsPerMillimetre;
    const double base = levelY(row.isolineMillivolts);
    const double peak = levelY(row.isolineMillivolts + calibrationMillivolts);
    svg +=
        polylineElement("calibration", coordinate(left) + ',' + coordinate(base) + ' ' +
                                           coordinate(pulseLeft) + ',' + coordinate(base) + ' ' +
                                           coordinate(pulseLeft) + ',' + coordinate(peak) + ' ' +
                                           coordinate(pulseRight) + ',' + coordinate(peak) + ' ' +
                                           coordinate(pulseRight) + ',' + coordinate(base) + ' ' +
                                           coordinate(signalLeft) + ',' + coordinate(base));
    svg += lineElement("isoline", signalLeft, base, paperRight, base);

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
        points += coordinate(x(ms)) + ',' + coordinate(levelY(*samples.millivolts[index]));
    }
    svg += polylineElement("signal", points);

    // Each point where its amplitude was read; the panel's key names them.
    const auto point = [&](const PointReading& reading, const char* cssClass, double radius) {
        if (!reading.millivolts) return;
        const double ms = reading.sample
                              ? sampleMs(static_cast<double>(*reading.sample))
                              : (reading.seconds - row.beatSeconds) * millisecondsPerSecond;
        svg += circleElement(cssClass, x(ms), levelY(*reading.millivolts), radius);
    };
    point(row.j, "point-j", jRadius);
    point(row.st, "point-st", stRadius);
    svg += rectElement("frame", left, paperTop, paperRight - left, paperBottom - paperTop);
    svg += "</g>\n";
    return svg;
}

std::string heading(std::size_t drawn, std::size_t standingOut, const PictureSettings& settings) {
    const bool bound = std::isfinite(settings.boundMillimetres);
    if (standingOut == 0)
        return bound ? "No beat beyond a threshold or above the bound."
                     : "No beat beyond a threshold.";
    if (drawn == standingOut)
        return (bound ? "Every beat beyond a threshold and every elevation above the bound: "
                      : "Every beat beyond a threshold: ") +
               std::to_string(drawn);
    return "The most extreme beats of each kind, spread over the record: " + std::to_string(drawn) +
           " of " + std::to_string(standingOut);
}

}  // namespace

Panel stripsPanel(const std::vector<BeatLogRow>& rows, std::size_t standingOut,
                  const PictureSettings& settings, double top) {
    std::vector<const BeatLogRow*> drawn;
    for (const BeatLogRow& row : rows)
        if (row.strip && drawn.size() < settings.maxStrips) drawn.push_back(&row);

    std::string svg = "<g class=\"strips-panel\">\n";
    svg += textElement("subtitle", marginLeft, top + 18, "start",
                       heading(drawn.size(), standingOut, settings));
    if (!drawn.empty()) {
        svg += textElement(
            "label", marginLeft, top + 34, "start",
            "Signal " + std::to_string(settings.signalNumber) + " from " +
                trimmedDecimal(stripBeforeSeconds * millisecondsPerSecond, 0) + " ms before to " +
                trimmedDecimal(stripAfterSeconds * millisecondsPerSecond, 0) +
                " ms after the beat (dotted), on paper of 1 mm = 40 ms and 0.1 mV (25 mm/s, "
                "10 mm/mV), after a 1 mV calibration pulse.");
        const double keyY = top + 49;
        svg += lineElement("key isoline", marginLeft, keyY - 4, marginLeft + 18, keyY - 4);
        svg += textElement("label", marginLeft + 24, keyY, "start", "the isoline");
        svg += circleElement("key point-j", marginLeft + 110, keyY - 4, jRadius);
        svg += textElement("label", marginLeft + 118, keyY, "start", "the J point");
        svg += circleElement("key point-st", marginLeft + 210, keyY - 4, stRadius);
        svg += textElement("label", marginLeft + 218, keyY, "start",
                           "the ST point (the samples whose amplitudes were read)");
    }

    const double cellWidth = paperWidthMillimetres() * pixelsPerMillimetre + columnGap;
    const auto columns = static_cast<std::size_t>(
        std::max(1.0,
                 std::floor((pictureWidth - marginLeft - marginRight + columnGap) / cellWidth)));
    double rowTop = top + headerHeight;
    for (std::size_t first = 0; first < drawn.size(); first += columns) {
        const std::vector<const BeatLogRow*> stripRow(
            drawn.begin() + static_cast<std::ptrdiff_t>(first),
            drawn.begin() + static_cast<std::ptrdiff_t>(std::min(drawn.size(), first + columns)));
        const double paperHeightMm = paperHeightMillimetres(stripRow);
        for (std::size_t column = 0; column < stripRow.size(); ++column)
            svg +=
                strip(*stripRow[column], settings,
                      marginLeft + static_cast<double>(column) * cellWidth, rowTop, paperHeightMm);
        rowTop += captionHeight + paperHeightMm * pixelsPerMillimetre + rowGap;
    }
    svg += "</g>\n";
    return Panel{svg, rowTop - top};
}

}  // namespace stlog
