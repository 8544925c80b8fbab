// Puts the trend and the strips into one SVG document. Colours and line
// styles live in one style sheet inside the file, so that the picture needs
// nothing from outside; the fonts are the viewer's generic sans-serif.
#include "stlog/svgPicture.h"

#include "stlog/svgParts.h"
#include "stlog/svgText.h"

namespace stlog {

namespace {

constexpr double pictureMargin = 8;

const char* const styleSheet =
    "text{font-family:sans-serif;font-size:11px;fill:#222}\n"
    ".title{font-size:15px;font-weight:bold}\n"
    ".subtitle{font-size:13px;font-weight:bold}\n"
    ".axis-title{font-size:12px}\n"
    ".tick{font-size:9px;fill:#555}\n"
    ".caption{font-size:10px}\n"
    ".limit-label{font-size:10px}\n"
    "text.limit-label.elevation{fill:#d62728}\n"
    "text.limit-label.depression{fill:#1f5fbf}\n"
    "text.limit-label.above-4mm{fill:#b86e00}\n"
    "text.beyond{fill:#b05fc0}\n"
    ".lane{fill:none;stroke:#ccc;stroke-width:1}\n"
    ".paper-minor{stroke:#f4c7c7;stroke-width:0.5}\n"
    ".paper-major{stroke:#e28e8e;stroke-width:0.9}\n"
    ".calibration{fill:none;stroke:#111;stroke-width:1.2}\n"
    ".frame{fill:none;stroke:#444;stroke-width:1}\n"
    ".grid{stroke:#e2e2e2;stroke-width:1}\n"
    ".zero{stroke:#999;stroke-width:1}\n"
    ".beat-time{stroke:#bbb;stroke-width:1;stroke-dasharray:2 2}\n"
    ".trend{fill:none;stroke:#aaa;stroke-width:0.7}\n"
    ".signal{fill:none;stroke:#111;stroke-width:1.2}\n"
    ".isoline{stroke:#2a9d4b;stroke-width:1.2;stroke-dasharray:4 3}\n"
    ".reference-level{stroke:#0f8b8d;stroke-width:1.2;stroke-dasharray:8 2 2 2}\n"
    ".limit{stroke-width:1.2;stroke-dasharray:7 4}\n"
    "line.elevation,line.limit.elevation{stroke:#d62728}\n"
    "line.depression,line.limit.depression{stroke:#1f5fbf}\n"
    "line.above-4mm{stroke:#e08600}\n"
    "circle.elevation,text.caption.elevation{fill:#d62728}\n"
    "circle.depression,text.caption.depression{fill:#1f5fbf}\n"
    "circle.above-4mm{fill:#e08600}\n"
    "text.caption.above-4mm{fill:#b86e00}\n"
    "circle.none{fill:#777}\n"
    "rect.episode{fill-opacity:0.12}\n"
    "rect.episode.elevation{fill:#d62728}\n"
    "rect.episode.depression{fill:#1f5fbf}\n"
    "rect.episode-bar{fill-opacity:0.45}\n"
    "rect.episode-bar.elevation{fill:#d62728}\n"
    "rect.episode-bar.depression{fill:#1f5fbf}\n"
    ".episode-extreme{stroke:#111;stroke-width:1.5}\n"
    ".episode-number{font-size:9px;font-weight:bold;fill:#111}\n"
    ".episode-entry{font-size:10px}\n"
    "text.episode-entry.elevation{fill:#a51d1f}\n"
    "text.episode-entry.depression{fill:#1f4f9f}\n"
    "line.unmeasured{stroke:#b05fc0;stroke-width:1.2}\n"
    "circle.point-j{fill:none;stroke:#e08600;stroke-width:1.6}\n"
    "circle.point-st{fill:#8e44ad}\n"
    "text.point-j{fill:#e08600;font-size:9px;font-weight:bold}\n"
    "text.point-st{fill:#8e44ad;font-size:9px;font-weight:bold}\n";

}  // namespace

TrendPoint trendPointOf(const BeatLogRow& row) {
    return TrendPoint{row.beatSeconds, row.deviationMillimetres, row.verdict};
}

bool standsOut(Verdict verdict) { return isReported(verdict) || verdict == Verdict::notBelowBound; }

std::string renderPicture(const std::vector<BeatLogRow>& rows, const PictureSettings& settings) {
    PictureData data;
    for (const BeatLogRow& row : rows) {
        data.trend.push_back(trendPointOf(row));
        if (standsOut(row.verdict)) ++data.standingOutBeats;
        if (row.strip) data.strips.push_back(row);
    }
    return renderPicture(data, settings);
}

namespace {

struct PanelSource {
    const PictureData& data;
    const PictureSettings& settings;
};

common::Status writePanels(const std::vector<PanelSource>& pictures, const PictureSink& write) {
    if (pictures.empty()) return common::success();
    double trendsHeight = 0;
    for (const PanelSource& picture : pictures)
        trendsHeight += trendPanelHeight(picture.data, picture.settings);
    std::vector<Panel> strips;
    double stripsHeight = 0;
    for (const PanelSource& picture : pictures) {
        strips.push_back(stripsPanel(picture.data.strips, picture.data.relativeStrips,
                                     picture.data.standingOutBeats, picture.settings,
                                     pictureMargin + trendsHeight + stripsHeight));
        stripsHeight += strips.back().height;
    }
    const std::string width = coordinate(pictureWidth);
    const std::string height = coordinate(pictureMargin * 2 + trendsHeight + stripsHeight);

    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height +
           "\" viewBox=\"0 0 " + width + " " + height + "\">\n";
    svg += "<title>" + escapeXml("ST deviation, record " + pictures.front().settings.recordName) +
           "</title>\n";
    svg += "<style>\n" + std::string(styleSheet) + "</style>\n";
    svg +=
        "<rect x=\"0\" y=\"0\" width=\"" + width + "\" height=\"" + height + "\" fill=\"#fff\"/>\n";
    if (const common::Status written = write(svg); !written) return written;
    double trendTop = pictureMargin;
    for (const PanelSource& picture : pictures) {
        if (const common::Status written =
                writeTrendPanel(picture.data, picture.settings, trendTop, write);
            !written)
            return written;
        trendTop += trendPanelHeight(picture.data, picture.settings);
    }
    for (const Panel& panel : strips)
        if (const common::Status written = write(panel.svg); !written) return written;
    return write("</svg>\n");
}

}  // namespace

common::Status writePicture(const PictureData& data, const PictureSettings& settings,
                            const PictureSink& write) {
    return writePanels({PanelSource{data, settings}}, write);
}

common::Status writePictures(const std::vector<Picture>& pictures, const PictureSink& write) {
    std::vector<PanelSource> panels;
    for (const Picture& picture : pictures)
        panels.push_back(PanelSource{picture.data, picture.settings});
    return writePanels(panels, write);
}

std::string renderPicture(const PictureData& data, const PictureSettings& settings) {
    std::string svg;
    // Text in memory cannot fail to be written.
    (void)writePicture(data, settings, [&svg](std::string_view part) {
        svg += part;
        return common::success();
    });
    return svg;
}

}  // namespace stlog
