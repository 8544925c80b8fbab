// The strips panel: signal 0 from 200 ms before to 400 ms after each beat
// that carries a strip, on ECG paper: 1 mm is 40 ms across and 0.1 mV up
// (25 mm/s, 10 mm/mV), with a 1 mV calibration pulse at the start of each
// strip, the isoline level dashed and the J and ST points where the
// amplitudes were read. With the adaptive method the strip also shows the
// reference level that its relative deviation is taken from, at the
// reference's height above the isoline, so that the beat as recorded and the
// figure the verdict goes by can be read off one strip. Every label sits
// outside the paper.
#include "numbers/plainDecimal.h"
#include "stana/beatDecision.h"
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
constexpr double captionLineHeight = 12;  // the captions above each strip
constexpr double captionTopGap = 4;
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

// Two lines of caption, three with the adaptive method's figures.
double captionHeight(bool relative) {
    return captionTopGap + captionLineHeight * (relative ? 3 : 2);
}

// Where the strip draws the reference level, in mV: that far from the isoline.
double referenceLevelMillivolts(const BeatLogRow& row, const RelativeStrip& relative) {
    return row.isolineMillivolts + relative.referenceMillimetres / stana::millimetresPerMillivolt;
}

// A beat's strip and what the adaptive method adds to it, if anything.
struct StripBeat {
    const BeatLogRow* row = nullptr;
    const RelativeStrip* relative = nullptr;
};

// The levels a strip shows, in mV: its signal, points, isoline, the top of
// the calibration pulse that rises from the isoline and the reference level.
ValueRange levelRange(const StripBeat& beat) {
    const BeatLogRow& row = *beat.row;
    ValueRange range;
    range.include(row.isolineMillivolts);
    if (beat.relative) range.include(referenceLevelMillivolts(row, *beat.relative));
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
double paperHeightMillimetres(const std::vector<StripBeat>& strips) {
    double tallest = 0;
    for (const StripBeat& beat : strips) {
        const ValueRange levels = levelRange(beat);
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

// A level that rounds to nothing reads 0, without a sign.
std::string signedMillimetres(double millimetres) {
    const std::string figure = numbers::trimmedDecimal(millimetres, deviationDecimals);
    if (figure == "0" || figure == "-0") return "0 mm";
    return (millimetres > 0 ? "+" : "") + figure + " mm";
}

// The caption's lines: where and which beat, then what was decided on which
// figure; with the adaptive method the beat's type, and both deviations.
std::vector<std::string> captionLines(const StripBeat& beat) {
    const BeatLogRow& row = *beat.row;
    std::string place =
        clockTime(row.beatSeconds, captionDecimals) + ", beat " + std::to_string(row.beatNumber);
    if (!beat.relative)
        return {place, std::string(kindName(row.verdict)) + " " +
                           signedMillimetres(row.deviationMillimetres)};
    if (!beat.relative->beatType.empty()) place += " (" + beat.relative->beatType + ")";
    return {place,
            std::string(kindName(row.verdict)) + ": relative " +
                signedMillimetres(row.deviationMillimetres),
            "deviation " + signedMillimetres(beat.relative->deviationMillimetres)};
}

std::string strip(const StripBeat& beat, const PictureSettings& settings, double left, double top,
                  double captionSpace, double paperHeightMm) {
    const BeatLogRow& row = *beat.row;
    const double paperTop = top + captionSpace;
    const double paperBottom = paperTop + paperHeightMm * pixelsPerMillimetre;
    const double paperRight = left + paperWidthMillimetres() * pixelsPerMillimetre;
    const double signalLeft = left + calibrationZoneMillimetres * pixelsPerMillimetre;
    const double bottomMv = paperBottomMillivolts(levelRange(beat));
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
    const std::vector<std::string> caption = captionLines(beat);
    for (std::size_t line = 0; line < caption.size(); ++line)
        // The line that says what was decided in the verdict's colour.
        svg += textElement(line == 1 ? std::string("caption ") + verdictName(row.verdict)
                                     : std::string("caption"),
                           left, top + captionLineHeight * static_cast<double>(line + 1) - 1,
                           "start", caption[line]);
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
    if (beat.relative) {
        const double reference = levelY(referenceLevelMillivolts(row, *beat.relative));
        svg += lineElement("reference-level", signalLeft, reference, paperRight, reference);
    }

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

Panel stripsPanel(const std::vector<BeatLogRow>& rows, const std::vector<RelativeStrip>& relative,
                  std::size_t standingOut, const PictureSettings& settings, double top) {
    std::vector<StripBeat> drawn;
    for (std::size_t index = 0; index < rows.size(); ++index)
        if (rows[index].strip && drawn.size() < settings.maxStrips)
            drawn.push_back(
                StripBeat{&rows[index], index < relative.size() ? &relative[index] : nullptr});
    const auto withReference = std::find_if(drawn.begin(), drawn.end(),
                                            [](const StripBeat& beat) { return beat.relative; });
    const double captionSpace = captionHeight(withReference != drawn.end());

    std::string svg = "<g class=\"strips-panel\">\n";
    svg += textElement("subtitle", marginLeft, top + 18, "start",
                       heading(drawn.size(), standingOut, settings));
    if (!drawn.empty()) {
        svg += textElement(
            "label", marginLeft, top + 34, "start",
            "Signal " + std::to_string(settings.signalNumber) + " from " +
                numbers::trimmedDecimal(stripBeforeSeconds * millisecondsPerSecond, 0) +
                " ms before to " +
                numbers::trimmedDecimal(stripAfterSeconds * millisecondsPerSecond, 0) +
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
        if (withReference != drawn.end()) {
            const double x = marginLeft + 560;
            svg += lineElement("key reference-level", x, keyY - 4, x + 18, keyY - 4);
            svg +=
                textElement("label", x + 24, keyY, "start",
                            "the reference level, " +
                                signedMillimetres(withReference->relative->referenceMillimetres) +
                                " from the isoline");
        }
    }

    const double cellWidth = paperWidthMillimetres() * pixelsPerMillimetre + columnGap;
    const auto columns = static_cast<std::size_t>(
        std::max(1.0,
                 std::floor((pictureWidth - marginLeft - marginRight + columnGap) / cellWidth)));
    double rowTop = top + headerHeight;
    for (std::size_t first = 0; first < drawn.size(); first += columns) {
        const std::vector<StripBeat> stripRow(
            drawn.begin() + static_cast<std::ptrdiff_t>(first),
            drawn.begin() + static_cast<std::ptrdiff_t>(std::min(drawn.size(), first + columns)));
        const double paperHeightMm = paperHeightMillimetres(stripRow);
        for (std::size_t column = 0; column < stripRow.size(); ++column)
            svg += strip(stripRow[column], settings,
                         marginLeft + static_cast<double>(column) * cellWidth, rowTop, captionSpace,
                         paperHeightMm);
        rowTop += captionSpace + paperHeightMm * pixelsPerMillimetre + rowGap;
    }
    svg += "</g>\n";
    return Panel{svg, rowTop - top};
}

}  // namespace stlog
