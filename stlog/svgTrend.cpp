// The trend panel: ST deviation in mm of every beat against time, with the
// elevation and depression thresholds and the bound above which stana leaves
// elevations out as lines. Measured beats are dots on a line that breaks at
// every unmeasured beat; an unmeasured beat is a tick in a lane of its own
// under the plot. ST episodes, where the method finds them, are bands behind
// it all, and numbered bars in a lane of their own with their extremes
// ticked; another annotator's episodes, when given, are bars in a lane
// beneath, so that where the two agree the bars lie one above the other.
// Under the axis every episode is listed with its number and its times, as
// no reader can take seconds off the bars of a long record. Times read
// h:mm:ss; the lines' labels sit in the right margin, off the beats.
#include "stana/beatDecision.h"
#include "numbers/plainDecimal.h"
#include "stlog/svgParts.h"
#include "stlog/svgText.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace stlog {

namespace {

constexpr double marginLeft = 70;
constexpr double marginRight = 125;  // room for the lines' labels
constexpr double headerHeight = 62;  // title, summary and key
constexpr double plotHeight = 280;
constexpr double laneGap = 3;  // between the plot and the unmeasured beats' lane
constexpr double laneHeight = 12;
constexpr double lanePadding = 2;      // between a lane's frame and its bars
constexpr double leastBarWidth = 1.5;  // an episode of a few seconds on a day's axis still shows
constexpr double numberGap = 2;        // between an episode's bar and its number
constexpr double numberWidth = 5.5;    // a digit of the 9 px bold numbers
constexpr double axisHeight = 44;      // tick labels and the axis title below the lanes
constexpr double listGap = 6;          // between the axis title and the list of episodes
constexpr double listHeadingHeight = 15;
constexpr double listEntryHeight = 13;
constexpr double listBottomGap = 8;  // before what follows the panel
constexpr int listColumns = 2;
constexpr int extremeDecimals = 2;
constexpr double rangePadding = 0.05;  // part of the value range left free above and below
constexpr int wantedTimeTicks = 10;
constexpr double limitLabelGap = 12;  // least distance between two lines' labels
constexpr int wantedDeviationTicks = 6;
constexpr double tickLength = 4;
constexpr double standingOutDotRadius = 2.6;
constexpr double plainDotRadius = 1.4;
constexpr int labelDecimals = 3;
// Wide enough for the text of a key entry in the 11 px sans-serif.
constexpr double characterWidth = 6.2;
constexpr double keyEntryGap = 24;
// The panel's text goes out whenever this much of it has gathered.
constexpr std::size_t pieceBytes = 65536;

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
    range.include(settings.elevationThresholdMillivolts * stana::millimetresPerMillivolt);
    range.include(-settings.depressionThresholdMillivolts * stana::millimetresPerMillivolt);
    if (std::isfinite(settings.boundMillimetres)) range.include(settings.boundMillimetres);
    for (const TrendPoint& row : rows)
        if (hasDeviation(row)) range.include(row.deviationMillimetres);
    return range.padded(rangePadding);
}

std::string signedMillimetres(double millimetres, int decimals = labelDecimals) {
    return (millimetres > 0 ? "+" : "") + numbers::trimmedDecimal(millimetres, decimals) + " mm";
}

// Whether any of an episode lies on the time axis: the others are
// neither drawn nor listed (a reference file covers the whole record, the
// axis perhaps a stretch of it).
bool onAxis(const EpisodeSpan& episode, const ValueRange& times) {
    return episode.toSeconds >= times.low && episode.fromSeconds <= times.high;
}

// The episodes of a list that lie on the axis, with their numbers in the list (from 1).
std::vector<std::pair<std::size_t, const EpisodeSpan*>> numberedOnAxis(
    const std::vector<EpisodeSpan>& episodes, const ValueRange& times) {
    std::vector<std::pair<std::size_t, const EpisodeSpan*>> shown;
    for (std::size_t index = 0; index < episodes.size(); ++index)
        if (onAxis(episodes[index], times)) shown.emplace_back(index + 1, &episodes[index]);
    return shown;
}

// Where the parts of a trend panel lie below the plot, from the panel's top:
// the lanes (the unmeasured beats', then, with the method's episodes, theirs
// and the reference's), the time axis and the list of the episodes.
struct TrendLayout {
    double plotTop = 0;
    double plotBottom = 0;
    double unmeasuredLaneTop = 0;
    std::optional<double> episodeLaneTop;
    std::optional<double> referenceLaneTop;
    double lanesBottom = 0;
    double listTop = 0;
    std::size_t listRows = 0;  // of entries, under the headings
    double bottom = 0;
};

TrendLayout layoutOf(const PictureData& data, const PictureSettings& settings, double top) {
    const ValueRange times = timeRange(data.trend, settings);
    TrendLayout layout;
    layout.plotTop = top + headerHeight;
    layout.plotBottom = layout.plotTop + plotHeight;
    double below = layout.plotBottom + laneGap;
    layout.unmeasuredLaneTop = below;
    below += laneHeight;
    const bool reference = settings.showsEpisodes && data.reference.has_value();
    if (settings.showsEpisodes) {
        layout.episodeLaneTop = below + laneGap;
        below += laneGap + laneHeight;
    }
    if (reference) {
        layout.referenceLaneTop = below + laneGap;
        below += laneGap + laneHeight;
    }
    layout.lanesBottom = below;
    layout.listTop = below + axisHeight + listGap;
    layout.bottom = below + axisHeight;
    if (!settings.showsEpisodes) return layout;
    const std::size_t found = numberedOnAxis(data.episodes, times).size();
    // Beside a reference, one column each; else the method's in every column.
    layout.listRows = reference
                          ? std::max(found, numberedOnAxis(data.reference->episodes, times).size())
                          : (found + listColumns - 1) / listColumns;
    layout.bottom = layout.listTop + listHeadingHeight +
                    listEntryHeight * static_cast<double>(layout.listRows) + listBottomGap;
    return layout;
}

// An episode as the list gives it: "2: depression 0:11:40 to 0:12:40,
// extreme -2.05 mm at 0:12:02".
std::string episodeEntry(std::size_t number, const EpisodeSpan& episode) {
    std::string text = std::to_string(number) + ": " +
                       (episode.elevation ? "elevation " : "depression ") +
                       clockTime(episode.fromSeconds, 0) + " to " + clockTime(episode.toSeconds, 0);
    if (episode.extremeSeconds)
        text += ", extreme " + signedMillimetres(episode.extremeMillimetres, extremeDecimals) +
                " at " + clockTime(*episode.extremeSeconds, 0);
    return text;
}

std::string counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The beats of each verdict. They are counted by what they are, beyond a
// threshold, not as reported: stana reports at most 100 of them and the
// adaptive method none. Without a bound (the adaptive method) none can lie
// above it, and the episodes are counted instead.
std::string summary(const std::vector<TrendPoint>& rows, const std::vector<EpisodeSpan>& episodes,
                    const PictureSettings& settings) {
    const auto of = [&rows](Verdict verdict) {
        return static_cast<std::size_t>(
            std::count_if(rows.begin(), rows.end(),
                          [verdict](const TrendPoint& row) { return row.verdict == verdict; }));
    };
    std::string text = counted(rows.size(), "beat", "beats") + ": " +
                       counted(of(Verdict::elevation), "elevation", "elevations") + " and " +
                       counted(of(Verdict::depression), "depression", "depressions") +
                       " beyond the thresholds, ";
    if (std::isfinite(settings.boundMillimetres))
        text +=
            counted(of(Verdict::notBelowBound), "elevation", "elevations") + " above the bound, ";
    text += counted(of(Verdict::unmeasured), "beat", "beats") + " unmeasured";
    if (settings.showsEpisodes) {
        const auto elevations = static_cast<std::size_t>(
            std::count_if(episodes.begin(), episodes.end(),
                          [](const EpisodeSpan& e) { return e.elevation; }));
        text += episodes.empty()
                    ? "; no ST episode"
                    : "; ST episodes (shaded): " + counted(elevations, "elevation", "elevations") +
                          ", " + counted(episodes.size() - elevations, "depression", "depressions");
    }
    return text;
}

std::string key(double left, double y, const PictureSettings& settings) {
    const struct {
        Verdict verdict;
        const char* text;
    } entries[] = {
        {Verdict::elevation, "elevation beyond the threshold"},
        {Verdict::depression, "depression beyond the threshold"},
        {Verdict::notBelowBound, "above the bound (stana omits)"},
        {Verdict::none, "within the thresholds"},
        {Verdict::unmeasured, "unmeasured"},
    };
    std::string svg;
    double x = left;
    const auto advance = [&x](const char* text) {
        x += 8 + characterWidth * static_cast<double>(std::char_traits<char>::length(text)) +
             keyEntryGap;
    };
    for (const auto& entry : entries) {
        if (entry.verdict == Verdict::notBelowBound && !std::isfinite(settings.boundMillimetres))
            continue;
        const std::string cssClass = std::string("key ") + verdictName(entry.verdict);
        if (entry.verdict == Verdict::unmeasured)
            svg += lineElement(cssClass, x, y - 5, x, y + 5);
        else
            svg += circleElement(cssClass, x, y, standingOutDotRadius + 1);
        svg += textElement("label", x + 8, y + 4, "start", entry.text);
        advance(entry.text);
    }
    if (settings.showsEpisodes) {
        // A swatch of each direction's shade.
        svg += rectElement("key episode elevation", x - 5, y - 5, 5, 10);
        svg += rectElement("key episode depression", x, y - 5, 5, 10);
        svg += textElement("label", x + 8, y + 4, "start", "ST episode");
    }
    return svg;
}

// Gathers text and hands it on in pieces; after the first failure it keeps
// nothing and writes nothing more.
class PieceWriter {
public:
    explicit PieceWriter(const PictureSink& write) : write_(write) {}
    std::string& text() { return text_; }
    void spillWhenFull() {
        if (text_.size() >= pieceBytes) spill();
    }
    common::Status finish() {
        spill();
        return written_;
    }

private:
    void spill() {
        if (written_) written_ = write_(text_);
        text_.clear();
    }
    const PictureSink& write_;
    std::string text_;
    common::Status written_;
};

// Where the panel's parts lie and how values become pixels.
struct TrendFrame {
    double left = marginLeft;
    double right = pictureWidth - marginRight;
    double plotTop = 0;
    double plotBottom = 0;
    double laneTop = 0;  // of the unmeasured beats
    double laneBottom = 0;
    double lanesBottom = 0;
    ValueRange times;
    LinearScale x;
    LinearScale y;

    // A beat outside the time axis (past the record's end) sits at its edge.
    double beatX(const TrendPoint& row) const {
        return std::isfinite(row.seconds) ? std::clamp(x(row.seconds), left, right) : left;
    }
    bool outsideAxis(const TrendPoint& row) const {
        return !std::isfinite(row.seconds) || row.seconds < times.low || row.seconds > times.high;
    }
};

TrendFrame frameOf(const PictureData& data, const PictureSettings& settings,
                   const TrendLayout& layout) {
    TrendFrame frame;
    frame.plotTop = layout.plotTop;
    frame.plotBottom = layout.plotBottom;
    frame.laneTop = layout.unmeasuredLaneTop;
    frame.laneBottom = frame.laneTop + laneHeight;
    frame.lanesBottom = layout.lanesBottom;
    frame.times = timeRange(data.trend, settings);
    const ValueRange deviations = deviationRange(data.trend, settings);
    frame.x = LinearScale{frame.times.low, frame.times.high, frame.left, frame.right};
    frame.y = LinearScale{deviations.low, deviations.high, frame.plotBottom, frame.plotTop};
    return frame;
}

std::string gridAndAxes(const TrendFrame& frame, const PictureData& data,
                        const PictureSettings& settings) {
    const double left = frame.left;
    const double right = frame.right;
    std::string svg;
    const Ticks timeTicks = clockTicks(frame.times.low, frame.times.high, wantedTimeTicks);
    const int tickDecimals = timeTicks.step < 1 ? 1 : 0;
    for (double value : timeTicks.values) {
        const double px = frame.x(value);
        svg += lineElement("grid", px, frame.plotTop, px, frame.lanesBottom + tickLength);
        svg += textElement("label", px, frame.lanesBottom + 16, "middle",
                           clockTime(value, tickDecimals));
    }
    const ValueRange deviations = deviationRange(data.trend, settings);
    const Ticks deviationTicks = roundTicks(deviations.low, deviations.high, wantedDeviationTicks);
    for (double value : deviationTicks.values) {
        svg += lineElement(value == 0 ? "zero" : "grid", left - tickLength, frame.y(value), right,
                           frame.y(value));
        svg += textElement("label", left - 7, frame.y(value) + 4, "end",
                           tickLabel(value, deviationTicks.step));
    }
    svg += textElement("axis-title", (left + right) / 2, frame.lanesBottom + 36, "middle",
                       "time from the record's start [h:mm:ss]");
    svg += textElement("tick", left - 7, frame.laneBottom - 3, "end", "unmeasured");
    svg += "<text class=\"axis-title\" text-anchor=\"middle\" transform=\"translate(" +
           coordinate(left - 48) + " " + coordinate((frame.plotTop + frame.plotBottom) / 2) +
           ") rotate(-90)\">ST deviation [mm]</text>\n";
    return svg;
}

// The lines that decide, into svg; gives their labels, for the right margin
// at their lines' heights but pushed apart so that none covers another.
std::string limitLines(const TrendFrame& frame, const PictureSettings& settings, std::string& svg) {
    const double elevationMm =
        settings.elevationThresholdMillivolts * stana::millimetresPerMillivolt;
    const double depressionMm =
        -settings.depressionThresholdMillivolts * stana::millimetresPerMillivolt;
    const struct {
        double millimetres;
        const char* kind;  // the class of the line and of its label
        std::string name;
    } limits[] = {
        {elevationMm, "elevation", "elevation " + signedMillimetres(elevationMm)},
        {depressionMm, "depression", "depression " + signedMillimetres(depressionMm)},
        {settings.boundMillimetres, "above-4mm",
         "bound " + signedMillimetres(settings.boundMillimetres)},
    };
    struct Label {
        double y;
        std::string cssClass;
        std::string text;
        bool operator<(const Label& other) const { return y < other.y; }
    };
    std::vector<Label> labels;
    for (const auto& limit : limits) {
        if (!std::isfinite(limit.millimetres)) continue;
        svg += lineElement(std::string("limit ") + limit.kind, frame.left,
                           frame.y(limit.millimetres), frame.right, frame.y(limit.millimetres));
        labels.push_back(Label{frame.y(limit.millimetres), std::string("limit-label ") + limit.kind,
                               limit.name});
    }
    std::stable_sort(labels.begin(), labels.end());
    for (std::size_t index = 1; index < labels.size(); ++index)
        labels[index].y = std::max(labels[index].y, labels[index - 1].y + limitLabelGap);
    std::string limitLabels;
    for (const Label& label : labels)
        limitLabels +=
            textElement(label.cssClass, frame.right + 5, label.y + 3.5, "start", label.text);
    return limitLabels;
}

// The trend line, broken at every beat without a deviation; a line without
// points is left out.
void writeTrendLine(const TrendFrame& frame, const std::vector<TrendPoint>& rows,
                    PieceWriter& out) {
    std::string& svg = out.text();
    bool lineOpen = false;
    for (const TrendPoint& row : rows) {
        if (!hasDeviation(row)) {
            if (lineOpen) svg += "\"/>\n";
            lineOpen = false;
            continue;
        }
        svg += lineOpen ? " " : "<polyline class=\"trend\" points=\"";
        lineOpen = true;
        svg += coordinate(frame.beatX(row));
        svg += ',';
        svg += coordinate(frame.y(row.deviationMillimetres));
        out.spillWhenFull();
    }
    if (lineOpen) svg += "\"/>\n";
}

// One mark a beat; those that stand out last, so that no plain dot hides them.
void writeBeatMarks(const TrendFrame& frame, const std::vector<TrendPoint>& rows,
                    PieceWriter& out) {
    std::string& svg = out.text();
    const auto mark = [&](const TrendPoint& row) {
        const std::string cssClass = std::string("beat ") + verdictName(row.verdict);
        if (!hasDeviation(row)) {
            if (!frame.outsideAxis(row))
                svg += lineElement("beat unmeasured", frame.beatX(row), frame.laneTop,
                                   frame.beatX(row), frame.laneBottom);
            out.spillWhenFull();
            return;
        }
        const double radius = row.verdict == Verdict::none ? plainDotRadius : standingOutDotRadius;
        svg += circleElement(cssClass, frame.beatX(row), frame.y(row.deviationMillimetres), radius);
        out.spillWhenFull();
    };
    const auto drawnFirst = [&](const TrendPoint& row) {
        return row.verdict == Verdict::none || !hasDeviation(row);
    };
    for (const TrendPoint& row : rows)
        if (drawnFirst(row)) mark(row);
    for (const TrendPoint& row : rows)
        if (!drawnFirst(row)) mark(row);
}

// Unmeasured beats beyond the axis (past the record's end, or before its
// start): counted at the lane's end rather than piled up unseen on the frame.
std::string beyondTheAxis(const TrendFrame& frame, const std::vector<TrendPoint>& rows) {
    std::size_t beyond = 0;
    bool anyBefore = false;
    for (const TrendPoint& row : rows) {
        if (hasDeviation(row) || !frame.outsideAxis(row)) continue;
        ++beyond;
        anyBefore = anyBefore || row.seconds < frame.times.low;
    }
    if (beyond == 0) return std::string();
    return textElement("tick beyond", frame.right + 5, frame.laneBottom - 3, "start",
                       std::to_string(beyond) +
                           (anyBefore ? " outside the record" : " past the end"));
}

// An episodes' lane: a bar an episode, its number on it and its extreme ticked.
std::string episodeLane(const TrendFrame& frame, double top, const char* name,
                        const std::vector<EpisodeSpan>& spans) {
    const double left = frame.left;
    const double right = frame.right;
    std::string svg = textElement("tick", left - 7, top + laneHeight - 3, "end", name);
    const double barTop = top + lanePadding;
    const double barHeight = laneHeight - 2 * lanePadding;
    for (const auto& [number, episode] : numberedOnAxis(spans, frame.times)) {
        const double from = std::clamp(frame.x(episode->fromSeconds), left, right);
        const double to = std::clamp(frame.x(episode->toSeconds), left, right);
        const double width = std::max(to - from, leastBarWidth);
        const std::string direction = episode->elevation ? "elevation" : "depression";
        svg += rectElement("episode-bar " + direction, std::min(from, right - width), barTop, width,
                           barHeight);
        if (episode->extremeSeconds && *episode->extremeSeconds >= frame.times.low &&
            *episode->extremeSeconds <= frame.times.high)
            svg += lineElement("episode-extreme", frame.x(*episode->extremeSeconds), top,
                               frame.x(*episode->extremeSeconds), top + laneHeight);
        // The number just before its bar, off the extreme's tick; after it
        // where the axis begins.
        const std::string label = std::to_string(number);
        const bool before =
            from - numberGap - numberWidth * static_cast<double>(label.size()) > left;
        svg += textElement("episode-number", before ? from - numberGap : from + width + numberGap,
                           top + laneHeight - 3, before ? "end" : "start", label);
    }
    svg += rectElement("lane", left, top, right - left, laneHeight);
    return svg;
}

// The list: the method's episodes, in every column or beside the reference's.
std::string episodeList(const TrendFrame& frame, const TrendLayout& layout, const PictureData& data,
                        const PictureSettings& settings) {
    const double left = frame.left;
    const auto found = numberedOnAxis(data.episodes, frame.times);
    const double headingY = layout.listTop + 11;
    const double entriesTop = layout.listTop + listHeadingHeight;
    const double columnWidth = (frame.right - left) / listColumns;
    std::string svg;
    const auto entry = [&](double x, std::size_t row, std::size_t number,
                           const EpisodeSpan& episode) {
        svg += textElement(std::string("episode-entry ") +
                               (episode.elevation ? "elevation" : "depression"),
                           x, entriesTop + listEntryHeight * static_cast<double>(row) + 9, "start",
                           episodeEntry(number, episode));
    };
    svg += textElement("label", left, headingY, "start",
                       found.empty() ? "No ST episode found."
                                     : "ST episodes found, numbered as in the log's episode "
                                       "column:");
    if (data.reference) {
        for (std::size_t row = 0; row < found.size(); ++row)
            entry(left, row, found[row].first, *found[row].second);
        const auto marked = numberedOnAxis(data.reference->episodes, frame.times);
        std::string heading = "Reference episodes, " + data.reference->source;
        if (!data.reference->anyMarks)
            heading += ": the file marks no ST episode";
        else if (marked.empty())
            heading += ": none on signal " + std::to_string(settings.signalNumber);
        svg += textElement("label", left + columnWidth, headingY, "start", heading);
        for (std::size_t row = 0; row < marked.size(); ++row)
            entry(left + columnWidth, row, marked[row].first, *marked[row].second);
    } else {
        for (std::size_t index = 0; index < found.size(); ++index)
            entry(left + columnWidth * static_cast<double>(index / layout.listRows),
                  index % layout.listRows, found[index].first, *found[index].second);
    }
    return svg;
}

}  // namespace

double trendPanelHeight(const PictureData& data, const PictureSettings& settings) {
    return layoutOf(data, settings, 0).bottom;
}

common::Status writeTrendPanel(const PictureData& data, const PictureSettings& settings, double top,
                               const PictureSink& write) {
    const TrendLayout layout = layoutOf(data, settings, top);
    const TrendFrame frame = frameOf(data, settings, layout);
    const double left = frame.left;
    const double right = frame.right;

    std::string title = settings.trendName + " of every beat, record " + settings.recordName +
                        ", signal " + std::to_string(settings.signalNumber);
    if (!settings.signalDescription.empty()) title += " (" + settings.signalDescription + ")";
    PieceWriter out(write);
    std::string& svg = out.text();
    svg += "<g class=\"trend-panel\">\n";
    svg += textElement("title", left, top + 18, "start", title);
    svg +=
        textElement("label", left, top + 36, "start", summary(data.trend, data.episodes, settings));
    svg += key(left, top + 52, settings);

    // The episodes first, under everything else.
    for (const EpisodeSpan& episode : data.episodes) {
        const double from = std::clamp(frame.x(episode.fromSeconds), left, right);
        const double to = std::clamp(frame.x(episode.toSeconds), left, right);
        if (!(to > from)) continue;
        svg += rectElement(episode.elevation ? "episode elevation" : "episode depression", from,
                           frame.plotTop, to - from, plotHeight);
    }
    svg += gridAndAxes(frame, data, settings);
    const std::string limitLabels = limitLines(frame, settings, svg);
    writeTrendLine(frame, data.trend, out);
    writeBeatMarks(frame, data.trend, out);
    svg += beyondTheAxis(frame, data.trend);
    svg += limitLabels;
    svg += rectElement("frame", left, frame.plotTop, right - left, plotHeight);
    svg += rectElement("lane", left, frame.laneTop, right - left, laneHeight);
    if (layout.episodeLaneTop)
        svg += episodeLane(frame, *layout.episodeLaneTop, "episodes", data.episodes);
    if (layout.referenceLaneTop)
        svg += episodeLane(frame, *layout.referenceLaneTop, "reference", data.reference->episodes);
    if (settings.showsEpisodes) svg += episodeList(frame, layout, data, settings);
    svg += "</g>\n";
    return out.finish();
}

}  // namespace stlog
