// The picture: a well-formed, self-contained SVG file with one mark per beat,
// gaps at the unmeasured beats, the deciding lines, and one strip per
// reported beat up to the bound.
#include "stlog/svgPicture.h"
#include "stlog/tests/xmlCheck.h"

#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace stlog {
namespace {

using stlogtest::readXml;
using stlogtest::withClasses;
using stlogtest::XmlDocument;

constexpr double samplesPerSecond = 360;

// A beat every second; its deviation in mm as given; a strip of a sine-ish
// wave where 'withStrip' asks for one.
BeatLogRow beat(std::int64_t number, Verdict verdict, double deviationMm, bool withStrip = false) {
    BeatLogRow row;
    row.beatNumber = number;
    row.beatSample = static_cast<double>(number) * samplesPerSecond;
    row.beatSeconds = static_cast<double>(number);
    row.isolineMillivolts = 0.05;
    row.verdict = verdict;
    row.deviationMillimetres = deviationMm;
    row.meanMillivolts = row.isolineMillivolts + deviationMm / 10;
    const auto sample = static_cast<std::int64_t>(row.beatSample);
    row.j = PointReading{
        row.beatSeconds + 0.045, sample + 16,
        verdict == Verdict::unmeasured ? std::nullopt : std::optional<double>(row.meanMillivolts)};
    row.st = PointReading{row.beatSeconds + 0.06, sample + 21, row.j.millivolts};
    if (withStrip) {
        SignalStrip strip;
        strip.firstSample = sample - 72;
        for (int index = 0; index < 217; ++index)
            strip.millivolts.push_back(
                index == 100 ? std::nullopt : std::optional<double>(std::sin(index / 10.0)));
        row.strip = strip;
    }
    return row;
}

PictureSettings settings(std::size_t maxStrips) {
    PictureSettings picture;
    picture.recordName = "100";
    picture.signalDescription = "MLII";
    picture.samplesPerSecond = samplesPerSecond;
    picture.elevationThresholdMillivolts = 0.1;
    picture.depressionThresholdMillivolts = 0.1;
    picture.maxStrips = maxStrips;
    return picture;
}

// Nine beats: three reported with strips, one above the bound, two unmeasured
// that cut the trend line into three pieces.
std::vector<BeatLogRow> nineBeats() {
    return {
        beat(1, Verdict::none, 0.2),
        beat(2, Verdict::elevation, 2.5, true),
        beat(3, Verdict::unmeasured, 0),
        beat(4, Verdict::depression, -3, true),
        beat(5, Verdict::notBelowBound, 5.5),
        beat(6, Verdict::unmeasured, 0),
        beat(7, Verdict::none, -0.5),
        beat(8, Verdict::depression, -1.5, true),
        beat(9, Verdict::none, 0),
    };
}

double attribute(const stlogtest::XmlElement& element, const char* name) {
    return std::stod(element.attributes.at(name));
}

TEST(SvgPicture, IsWellFormedAndSelfContained) {
    const std::vector<std::pair<const char*, std::vector<BeatLogRow>>> cases = {
        {"nine beats", nineBeats()},
        {"no beat", {}},
        {"only unmeasured", {beat(1, Verdict::unmeasured, 0), beat(2, Verdict::unmeasured, 0)}},
    };
    for (const auto& [name, rows] : cases) {
        SCOPED_TRACE(name);
        PictureSettings picture = settings(10);
        picture.recordName = "a&b <\"c\">";  // must be escaped wherever it shows
        const std::string svg = renderPicture(rows, picture);
        const XmlDocument document = readXml(svg);
        ASSERT_EQ(document.error, "");
        EXPECT_EQ(document.elements.front().name, "svg");
        EXPECT_EQ(document.elements.front().attributes.at("xmlns"), "http://www.w3.org/2000/svg");
        for (const char* external :
             {"<script", "href", "url(", "@import", "<image", "<foreignObject"})
            EXPECT_EQ(svg.find(external), std::string::npos) << external;
        EXPECT_NE(svg.find("record a&amp;b &lt;&quot;c&quot;&gt;"), std::string::npos);

        // A second opinion where the machine has one.
        if (testsupport::runShell("command -v xmllint", ".").status == 0) {
            testsupport::TempDir dir;
            testsupport::writeFile(dir / "picture.svg", svg);
            const auto lint = testsupport::runShell("xmllint --noout picture.svg", dir.path());
            EXPECT_EQ(lint.status, 0) << lint.err;
        }
    }
}

TEST(SvgPicture, OneMarkPerBeatInTheColourOfItsVerdict) {
    const XmlDocument document = readXml(renderPicture(nineBeats(), settings(10)));
    ASSERT_EQ(document.error, "");
    EXPECT_EQ(withClasses(document, "circle", {"beat"}).size() +
                  withClasses(document, "line", {"beat"}).size(),
              9u);
    struct Case {
        const char* cls;
        std::size_t circles;
        std::size_t lines;
    };
    const Case cases[] = {{"none", 3, 0},
                          {"elevation", 1, 0},
                          {"depression", 2, 0},
                          {"above-4mm", 1, 0},
                          {"unmeasured", 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        EXPECT_EQ(withClasses(document, "circle", {"beat", c.cls}).size(), c.circles);
        EXPECT_EQ(withClasses(document, "line", {"beat", c.cls}).size(), c.lines);
    }
    // Unmeasured beats break the line through the others.
    EXPECT_EQ(withClasses(document, "polyline", {"trend"}).size(), 3u);
}

TEST(SvgPicture, MarksSitBetweenTheLinesThatDecideThem) {
    const XmlDocument document = readXml(renderPicture(nineBeats(), settings(10)));
    ASSERT_EQ(document.error, "");
    const auto limitY = [&](const char* kind) {
        const auto lines = withClasses(document, "line", {"limit", kind});
        EXPECT_EQ(lines.size(), 1u) << kind;
        return lines.empty() ? 0.0 : attribute(lines.front(), "y1");
    };
    // 0.1 mV thresholds are drawn at +1 and -1 mm; y grows downwards.
    const double bound = limitY("above-4mm");
    const double elevation = limitY("elevation");
    const double depression = limitY("depression");
    EXPECT_LT(bound, elevation);
    EXPECT_LT(elevation, depression);
    const double elevated =
        attribute(withClasses(document, "circle", {"beat", "elevation"})[0], "cy");
    const double aboveBound =
        attribute(withClasses(document, "circle", {"beat", "above-4mm"})[0], "cy");
    EXPECT_GT(elevated, bound);
    EXPECT_LT(elevated, elevation);
    EXPECT_LT(aboveBound, bound);
    for (const auto& depressed : withClasses(document, "circle", {"beat", "depression"}))
        EXPECT_GT(attribute(depressed, "cy"), depression);
    // Beat times run left to right.
    const auto none = withClasses(document, "circle", {"beat", "none"});
    EXPECT_LT(attribute(none[0], "cx"), attribute(none[1], "cx"));
}

TEST(SvgPicture, OneStripPerReportedBeatUpToTheBound) {
    struct Case {
        std::size_t maxStrips;
        std::size_t strips;
        const char* heading;
    };
    const Case cases[] = {
        {10, 3, "The reported beats: all 3"},
        {2, 2, "The reported beats: the first 2 of 3"},
        {0, 0, "The reported beats: the first 0 of 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxStrips);
        const std::string svg = renderPicture(nineBeats(), settings(c.maxStrips));
        const XmlDocument document = readXml(svg);
        ASSERT_EQ(document.error, "");
        const auto strips = withClasses(document, "g", {"strip"});
        EXPECT_EQ(strips.size(), c.strips);
        EXPECT_NE(svg.find(c.heading), std::string::npos);
        // Each strip: its isoline, J and ST points, and the signal in two
        // pieces around the invalid sample.
        EXPECT_EQ(withClasses(document, "line", {"isoline"}).size(), c.strips);
        EXPECT_EQ(withClasses(document, "circle", {"point-j"}).size(), c.strips);
        EXPECT_EQ(withClasses(document, "circle", {"point-st"}).size(), c.strips);
        EXPECT_EQ(withClasses(document, "polyline", {"signal"}).size(), 2 * c.strips);
    }
    const XmlDocument none = readXml(renderPicture({beat(1, Verdict::none, 0)}, settings(10)));
    ASSERT_EQ(none.error, "");
    EXPECT_TRUE(withClasses(none, "g", {"strip"}).empty());
    bool said = false;
    for (const auto& element : none.elements) said = said || element.text == "No beat reported.";
    EXPECT_TRUE(said);
}

TEST(SvgPicture, AxesAreLabelledWithTheirUnits) {
    const auto texts = [](const std::vector<BeatLogRow>& rows, const PictureSettings& picture) {
        std::vector<std::string> all;
        for (const auto& element : readXml(renderPicture(rows, picture)).elements)
            if (element.name == "text") all.push_back(element.text);
        return all;
    };
    const auto has = [](const std::vector<std::string>& all, const std::string& wanted) {
        return std::find(all.begin(), all.end(), wanted) != all.end();
    };
    const auto shortRecord = texts(nineBeats(), settings(10));
    EXPECT_TRUE(has(shortRecord, "time [s]"));
    EXPECT_TRUE(has(shortRecord, "ST deviation [mm]"));
    EXPECT_TRUE(has(shortRecord, "400 ms"));
    EXPECT_TRUE(has(shortRecord, "elevation threshold 1 mm"));
    EXPECT_TRUE(has(shortRecord, "depression threshold -1 mm"));
    EXPECT_TRUE(has(shortRecord, "bound of reported elevations 4 mm"));
    EXPECT_TRUE(has(shortRecord, "beat 2 at 2 s: elevation 2.5 mm"));

    // A half-hour record counts minutes.
    PictureSettings halfHour = settings(10);
    halfHour.endSeconds = 1805.6;
    EXPECT_TRUE(has(texts(nineBeats(), halfHour), "time [min]"));
}

}  // namespace
}  // namespace stlog
