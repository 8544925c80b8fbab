// The picture: a well-formed, self-contained SVG file with one mark per beat,
// gaps at the unmeasured beats, the deciding lines, and one strip per
// reported beat up to the bound.
#include "stlog/svgPicture.h"
#include "stlog/tests/xmlCheck.h"

#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace stlog {
namespace {

using stlogtest::readXml;
using stlogtest::withClasses;
using stlogtest::XmlDocument;

// beat() turns beat numbers into samples with this rate and settings() hands the same rate to the
// picture, so samples and seconds agree: beat 2 lies at sample 720 and at 2 s. Changing it also
// moves the strips made in beat(), whose lengths are fixed counts of samples.
constexpr double samplesPerSecond = 360;

// A beat every second; its deviation in mm as given; a strip of a sine-ish
// wave where 'withStrip' asks for one.
BeatLogRow beat(std::int64_t number, Verdict verdict, double deviationMm, bool withStrip = false) {
    BeatLogRow row;
    row.beatNumber = number;
    row.beatSample = static_cast<double>(number) * samplesPerSecond;
    row.beatSeconds = static_cast<double>(number);
    // An isoline away from zero keeps deviation and amplitude apart. With 2.5 mm asked for, the
    // mean becomes 0.05 + 0.25 = 0.3 mV, so a drawing that took the mean for the deviation would
    // land half a millimetre too high.
    row.isolineMillivolts = 0.05;
    row.verdict = verdict;
    row.deviationMillimetres = deviationMm;
    row.meanMillivolts = row.isolineMillivolts + deviationMm / 10;
    // The product is a whole number for whole beat numbers, so the cast loses nothing; beat -1
    // gives sample -360, which the test of beats outside the record relies on.
    const auto sample = static_cast<std::int64_t>(row.beatSample);
    // J and ST get the same amplitude, the mean itself, so their average agrees with the row's
    // mean. An unmeasured beat has positions but no amplitudes, while its deviation and mean still
    // hold numbers; the verdict and the empty readings are what mark it. The explicit optional
    // gives both branches of the conditional a common type.
    row.j =
        PointReading{row.beatSeconds + 0.045, sample + 16,
                     verdict == Verdict::unmeasured ? std::nullopt
                                                    : std::optional<double>(row.meanMillivolts)};
    row.st = PointReading{row.beatSeconds + 0.06, sample + 21, row.j.millivolts};
    if (withStrip) {
        SignalStrip strip;
        // 72 samples at 360 a second are 0.2 s, so the beat lies 200 ms after the strip's start.
        // The ECG paper test measures this distance as 5 mm, so the two numbers have to change
        // together.
        strip.firstSample = sample - 72;
        // 217 samples reach from 72 before the beat to 144 after it, 0.6 s in all. The one empty
        // sample at index 100 splits the wave into the runs 0 to 99 and 101 to 216, which is why
        // the tests expect two signal polylines a strip. The wave has nothing to do with the row's
        // J and ST amplitudes.
        for (int index = 0; index < 217; ++index)
            strip.millivolts.push_back(
                index == 100 ? std::nullopt : std::optional<double>(std::sin(index / 10.0)));
        row.strip = strip;
    }
    return row;
}

// The bound, the time axis and the episode switch keep the defaults of PictureSettings, which
// stand for stana's method in these tests; the tests of the adaptive method override them. Both
// thresholds are given as positive amounts: 0.1 mV is 1 mm, drawn at +1 mm for elevation and at -1
// mm for depression.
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
    // Many counts below come from this list. The trend pieces are beats 1 to 2, 4 to 5 and 7 to 9.
    // Four beats stand out, 2, 4, 5 and 8, but beat 5 carries no strip, so at most three strips
    // can be drawn. A beat added or moved here changes the expected numbers in several tests.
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

// Without extremeSeconds the episode has no marked extreme, and extremeMillimetres then keeps its
// 0 without meaning a reading. The tests expect no tick and no "extreme" text in the list for such
// an episode.
EpisodeSpan episode(double from, double to, bool elevation,
                    std::optional<double> extremeSeconds = std::nullopt,
                    double extremeMillimetres = 0) {
    EpisodeSpan span;
    span.fromSeconds = from;
    span.toSeconds = to;
    span.elevation = elevation;
    span.extremeSeconds = extremeSeconds;
    span.extremeMillimetres = extremeMillimetres;
    return span;
}

// Elements of a strip: those with the class, but not the panel's key.
std::vector<stlogtest::XmlElement> inStrips(const XmlDocument& document, const std::string& name,
                                            const std::string& cssClass) {
    std::vector<stlogtest::XmlElement> found;
    // withClasses searches a whole document, so a single element is put into a document of its own
    // to ask whether it also has the class "key". The episode tests use the same wrapping to look
    // at the classes of one element.
    for (const auto& element : withClasses(document, name, {cssClass}))
        if (withClasses(XmlDocument{"", {element}}, name, {"key"}).empty())
            found.push_back(element);
    return found;
}

// A missing attribute makes at() throw, and text that does not start with a number makes stod()
// throw, so either ends the test as a failure instead of passing as zero. Trailing text such as a
// unit would be ignored.
double attribute(const stlogtest::XmlElement& element, const char* name) {
    return std::stod(element.attributes.at(name));
}

TEST(SvgPicture, IsWellFormedAndSelfContained) {
    // The second and third lists leave the picture without a single measured deviation, and the
    // second without a time either, so axes and trend have to be laid out with nothing to take
    // their ranges from.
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
        // The raw text is searched instead of the parsed elements, so a reference hidden in a
        // style sheet or an attribute is found as well. "href" also covers the older prefixed
        // spelling xlink:href.
        for (const char* external :
             {"<script", "href", "url(", "@import", "<image", "<foreignObject"})
            EXPECT_EQ(svg.find(external), std::string::npos) << external;
        // The ampersand has to be escaped before the other characters or in one pass with them;
        // otherwise the "&" of "&lt;" would be escaped again and this text would not be found.
        EXPECT_NE(svg.find("record a&amp;b &lt;&quot;c&quot;&gt;"), std::string::npos);

        // A second opinion where the machine has one.
        if (testsupport::runShell("command -v xmllint", ".").status == 0) {
            testsupport::TempDir dir;
            testsupport::writeFile(dir / "picture.svg", svg);
            // Running in the temporary folder with a relative name keeps the folder's path out of
            // the shell's command line, so it needs no quoting. xmllint prints nothing but errors
            // with --noout and ends with a status other than 0 for malformed XML.
            const auto lint = testsupport::runShell("xmllint --noout picture.svg", dir.path());
            EXPECT_EQ(lint.status, 0) << lint.err;
        }
    }
}

TEST(SvgPicture, OneMarkPerBeatInTheColourOfItsVerdict) {
    const XmlDocument document = readXml(renderPicture(nineBeats(), settings(10)));
    ASSERT_EQ(document.error, "");
    // Measured beats are circles and unmeasured ones are lines, 7 + 2 = 9 here. The sum would come
    // out higher if the samples in the picture's key carried the class "beat" too.
    EXPECT_EQ(withClasses(document, "circle", {"beat"}).size() +
                  withClasses(document, "line", {"beat"}).size(),
              9u);
    struct Case {
        const char* cls;
        std::size_t circles;
        std::size_t lines;
    };
    // The rows add up to the 7 circles and 2 lines counted above. The zeros matter as much as the
    // other numbers: they show that a measured beat gets no second mark in the form of a line and
    // that an unmeasured beat gets no circle.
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
    // The lambda returns a number, so it cannot use ASSERT_EQ, which returns without a value. It
    // notes a wrong count with EXPECT_EQ and falls back to 0 when there is no line, so that
    // front() is not called on an empty vector.
    const auto limitY = [&](const char* kind) {
        const auto lines = withClasses(document, "line", {"limit", kind});
        EXPECT_EQ(lines.size(), 1u) << kind;
        return lines.empty() ? 0.0 : attribute(lines.front(), "y1");
    };
    // 0.1 mV thresholds are drawn at +1 and -1 mm; y grows downwards.
    const double bound = limitY("above-4mm");
    const double elevation = limitY("elevation");
    const double depression = limitY("depression");
    // From top to bottom the lines stand at +4, +1 and -1 mm, so their y values rise in that
    // order. The checks of the marks below lean on this order.
    EXPECT_LT(bound, elevation);
    EXPECT_LT(elevation, depression);
    const double elevated =
        attribute(withClasses(document, "circle", {"beat", "elevation"})[0], "cy");
    const double aboveBound =
        attribute(withClasses(document, "circle", {"beat", "above-4mm"})[0], "cy");
    // Beat 2 at +2.5 mm has to lie between the lines at +1 and +4 mm, and beat 5 at +5.5 mm above
    // the upper one, which means a smaller y. Beats 4 and 8, at -3 and -1.5 mm, belong below the
    // line at -1 mm.
    EXPECT_GT(elevated, bound);
    EXPECT_LT(elevated, elevation);
    EXPECT_LT(aboveBound, bound);
    for (const auto& depressed : withClasses(document, "circle", {"beat", "depression"}))
        EXPECT_GT(attribute(depressed, "cy"), depression);
    // Beat times run left to right.
    const auto none = withClasses(document, "circle", {"beat", "none"});
    // The first two circles of this class are beats 1 and 7. The check assumes that marks are
    // written in the order of the beats and that withClasses keeps the document's order.
    EXPECT_LT(attribute(none[0], "cx"), attribute(none[1], "cx"));
}

TEST(SvgPicture, OneStripPerBeatThatCarriesOneUpToTheBound) {
    struct Case {
        std::size_t maxStrips;
        std::size_t strips;
        const char* heading;
    };
    // The 4 counts beats 2, 4, 5 and 8, whether or not they have a strip. With room for ten, three
    // strips are drawn because beat 5 carries none; with room for two the limit decides; with room
    // for none the heading still tells how many beats stood out.
    const Case cases[] = {
        {10, 3, "The most extreme beats of each kind, spread over the record: 3 of 4"},
        {2, 2, "The most extreme beats of each kind, spread over the record: 2 of 4"},
        {0, 0, "The most extreme beats of each kind, spread over the record: 0 of 4"},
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
        EXPECT_EQ(inStrips(document, "line", "isoline").size(), c.strips);
        EXPECT_EQ(inStrips(document, "circle", "point-j").size(), c.strips);
        EXPECT_EQ(inStrips(document, "circle", "point-st").size(), c.strips);
        // The sample missing at index 100 of each strip cuts its signal in two, so three strips
        // give six polylines. A single polyline a strip would mean that the gap had been bridged
        // by a line that was not recorded.
        EXPECT_EQ(withClasses(document, "polyline", {"signal"}).size(), 2 * c.strips);
    }
    // One quiet beat gives nothing to show in the strip panel. The panel then says so in a
    // sentence, and that sentence is compared with whole elements, so it must stand alone in its
    // text.
    const XmlDocument none = readXml(renderPicture({beat(1, Verdict::none, 0)}, settings(10)));
    ASSERT_EQ(none.error, "");
    EXPECT_TRUE(withClasses(none, "g", {"strip"}).empty());
    bool said = false;
    for (const auto& element : none.elements)
        said = said || element.text == "No beat beyond a threshold or above the bound.";
    EXPECT_TRUE(said);
}

// Neither method reports every beat beyond a threshold (stana at most 100,
// the adaptive method none): the picture counts and names them for what they are.
TEST(SvgPicture, NamesTheBeatsThatStandOutForWhatTheyAreNotAsReported) {
    PictureSettings adaptive = settings(10);
    // An infinite bound is how the settings say that there is none. No deviation can exceed it,
    // and the wording drops the bound from summary, key and headings.
    adaptive.boundMillimetres = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        PictureSettings settings;
        std::vector<BeatLogRow> rows;
        std::vector<std::string> texts;  // each one whole text element of the picture
    };
    // The first summary follows from nineBeats(): beat 2 is the elevation, 4 and 8 the
    // depressions, 5 lies above the bound, 3 and 6 are unmeasured. The other cases cover the
    // singular and plural forms, and the heading that changes from "spread over the record" to
    // "Every beat" once all beats that stand out have a strip.
    const Case cases[] = {
        {"stana, strips for some",
         settings(2),
         nineBeats(),
         {"9 beats: 1 elevation and 2 depressions beyond the thresholds, 1 elevation above the "
          "bound, 2 beats unmeasured",
          "elevation beyond the threshold", "depression beyond the threshold",
          "above the bound (stana omits)",
          "The most extreme beats of each kind, spread over the record: 2 of 4"}},
        {"stana, a strip for each",
         settings(10),
         {beat(1, Verdict::elevation, 2, true), beat(2, Verdict::none, 0)},
         {"2 beats: 1 elevation and 0 depressions beyond the thresholds, 0 elevations above the "
          "bound, 0 beats unmeasured",
          "Every beat beyond a threshold and every elevation above the bound: 1"}},
        {"stana, none",
         settings(10),
         {beat(1, Verdict::none, 0)},
         {"No beat beyond a threshold or above the bound."}},
        {"adaptive, a strip for each",
         adaptive,
         {beat(1, Verdict::depression, -2, true), beat(2, Verdict::none, 0)},
         {"2 beats: 0 elevations and 1 depression beyond the thresholds, 0 beats unmeasured",
          "elevation beyond the threshold", "Every beat beyond a threshold: 1"}},
        {"adaptive, none", adaptive, {beat(1, Verdict::none, 0)}, {"No beat beyond a threshold."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string svg = renderPicture(c.rows, c.settings);
        const XmlDocument document = readXml(svg);
        ASSERT_EQ(document.error, "");
        for (const std::string& wanted : c.texts) {
            SCOPED_TRACE(wanted);
            // The whole text of an element has to match. A search in the file's text would also
            // accept a longer sentence that merely contains the wanted one, such as a count with
            // more digits in front.
            EXPECT_TRUE(std::any_of(document.elements.begin(), document.elements.end(),
                                    [&](const auto& element) { return element.text == wanted; }));
        }
        EXPECT_EQ(svg.find("reported"), std::string::npos);
        // Comparing two truth values checks both directions at once: the phrase must be missing
        // when the bound is infinite and must be present when it is finite, even in the picture
        // that has no beat to show.
        EXPECT_EQ(svg.find("above the bound") == std::string::npos,
                  !std::isfinite(c.settings.boundMillimetres));
    }
}

TEST(SvgPicture, AxesAreLabelledWithTheirUnits) {
    // Elements of other names are left out, so a label that ended up in a title or a style element
    // would not count as drawn text.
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
    EXPECT_TRUE(has(shortRecord, "time from the record's start [h:mm:ss]"));
    EXPECT_TRUE(has(shortRecord, "ST deviation [mm]"));
    // With no end given, the axis follows the nine beats and carries ticks seconds apart. Captions
    // show tenths of a second, as in "0:00:02.0", while axis labels show whole seconds.
    EXPECT_TRUE(has(shortRecord, "0:00:02"));
    // Millivolts become millimetres by a factor of 10, so the 0.1 mV thresholds read as 1 mm. The
    // label carries the sign of the side it is drawn on, although both settings are positive.
    EXPECT_TRUE(has(shortRecord, "elevation +1 mm"));
    EXPECT_TRUE(has(shortRecord, "depression -1 mm"));
    EXPECT_TRUE(has(shortRecord, "bound +4 mm"));
    EXPECT_TRUE(has(shortRecord, "0:00:02.0, beat 2"));
    EXPECT_TRUE(has(shortRecord, "elevation +2.5 mm"));
    EXPECT_TRUE(has(shortRecord, "depression -3 mm"));

    // A half-hour record: h:mm:ss at round minutes.
    PictureSettings halfHour = settings(10);
    // 1805.6 s is 30 minutes and 5.6 seconds, so the tick at 0:30:00 just fits. The beats still
    // fill just the first nine seconds, which shows that the given end and not the last beat sets
    // the axis.
    halfHour.endSeconds = 1805.6;
    const auto halfHourTexts = texts(nineBeats(), halfHour);
    EXPECT_TRUE(has(halfHourTexts, "0:05:00"));
    EXPECT_TRUE(has(halfHourTexts, "0:30:00"));
}

// The numbers of a polyline's points attribute, x and y in turn.
std::vector<double> pointNumbers(const std::string& points) {
    std::vector<double> numbers;
    std::string number;
    // The blank added at the end closes the last number, which would otherwise stay in the buffer.
    // Empty pieces between two separators are skipped, so "1,2 3,4" and "1, 2 3, 4" both give 1,
    // 2, 3, 4. Point i then has its x at index 2i and its y at 2i + 1.
    for (char c : points + " ") {
        if (c == ',' || c == ' ') {
            if (!number.empty()) numbers.push_back(std::stod(number));
            number.clear();
        } else {
            number += c;
        }
    }
    return numbers;
}

TEST(SvgPicture, StripsLieOnEcgPaperWithACalibrationPulse) {
    const XmlDocument document =
        readXml(renderPicture({beat(2, Verdict::elevation, 2.5, true)}, settings(10)));
    ASSERT_EQ(document.error, "");
    // One millimetre of paper: the distance of neighbouring thin lines.
    std::vector<double> across;
    // Equal x values pick out the vertical lines. A picture with a single strip is used so that
    // lines of a second paper cannot mix in and make the smallest distances meaningless.
    for (const auto& line : withClasses(document, "line", {"paper-minor"}))
        if (attribute(line, "x1") == attribute(line, "x2")) across.push_back(attribute(line, "x1"));
    ASSERT_GE(across.size(), 2u);
    std::sort(across.begin(), across.end());
    // Sorting puts neighbours side by side whatever order they were written in. The distance is
    // one millimetre as long as no thick line stands between the first two thin ones. All later
    // checks are multiples of it, so the test holds at another drawing scale; two lines at the
    // same place would give 0 and stop it here.
    const double millimetre = across[1] - across[0];
    ASSERT_GT(millimetre, 0);
    // Every fifth line is a thick one.
    const auto thick = withClasses(document, "line", {"paper-major"});
    ASSERT_GE(thick.size(), 2u);

    // The pulse: 1 mV (10 mm) high and 200 ms (5 mm) wide, rising from the isoline.
    const auto pulse = withClasses(document, "polyline", {"calibration"});
    ASSERT_EQ(pulse.size(), 1u);
    const std::vector<double> p = pointNumbers(pulse.front().attributes.at("points"));
    // The checks below read up to p[10], so the size has to be settled first. The pulse starts on
    // the isoline at p[0], p[1], goes up from p[2], p[3] to p[4], p[5], across to p[6], p[7], and
    // ends at p[10], p[11].
    ASSERT_EQ(p.size(), 12u);                         // six points
    // The lower end minus the upper end is positive because y grows downwards. Coordinates are
    // written to a tenth of a pixel, so the difference of two of them can be off by 0.1; the
    // tolerance of 0.11 lets that through and little more.
    EXPECT_NEAR(p[3] - p[5], 10 * millimetre, 0.11);  // up
    EXPECT_NEAR(p[6] - p[4], 5 * millimetre, 0.11);   // across
    const auto isoline = inStrips(document, "line", "isoline");
    ASSERT_EQ(isoline.size(), 1u);
    EXPECT_NEAR(attribute(isoline.front(), "y1"), p[1], 0.11);

    // 40 ms a millimetre: the beat's line lies 200 ms (5 mm) after the
    // signal's start, where the pulse's zone ends.
    const auto beatTime = withClasses(document, "line", {"beat-time"});
    ASSERT_EQ(beatTime.size(), 1u);
    // The strip starts 72 samples before the beat, 72 / 360 = 0.2 s, and 200 ms at 40 ms a
    // millimetre are 5 mm. The last point of the pulse serves as the signal's start.
    EXPECT_NEAR(attribute(beatTime.front(), "x1") - p[10], 5 * millimetre, 0.11);
    // 0.1 mV a millimetre: the ST point, 0.25 mV above the isoline, lies 2.5 mm above it.
    const auto st = inStrips(document, "circle", "point-st");
    ASSERT_EQ(st.size(), 1u);
    // p[1] is the height of the isoline, as just checked. The beat has an isoline of 0.05 mV and a
    // mean of 0.3 mV, so the ST point has to follow the reading itself and not the sine wave of
    // the strip.
    EXPECT_NEAR(p[1] - attribute(st.front(), "cy"), 2.5 * millimetre, 0.11);
}

// The adaptive method judges a beat by its deviation relative to the signal's
// reference level while its strip shows the beat as recorded: the strip
// draws the reference level, and the caption gives both figures and the type.
TEST(SvgPicture, AdaptiveStripsDrawTheReferenceLevelAndCaptionBothDeviations) {
    struct Case {
        const char* name;
        BeatLogRow row;
        std::optional<RelativeStrip> relative;
        std::vector<std::string> caption;  // its lines in order
        const char* key;                   // the reference level's, or empty for none
    };
    // In the relative cases the deviation is the relative deviation plus the reference level: 2.5
    // + 0.8 = 3.3 and -1.25 - 1.5 = -2.75. In the last one, -1.252 is shown as -1.25 and -0.002 as
    // a plain 0, without a minus sign.
    const Case cases[] = {
        {"stana's own deviation",
         beat(2, Verdict::elevation, 2.5, true),
         std::nullopt,
         {"0:00:02.0, beat 2", "elevation +2.5 mm"},
         ""},
        {"an elevation above a reference level above the isoline",
         beat(2, Verdict::elevation, 2.5, true),
         RelativeStrip{"N", 3.3, 0.8},
         {"0:00:02.0, beat 2 (N)", "elevation: relative +2.5 mm", "deviation +3.3 mm"},
         "the reference level, +0.8 mm from the isoline"},
        {"a depression below a reference level below the isoline",
         beat(4, Verdict::depression, -1.25, true),
         RelativeStrip{"V", -2.75, -1.5},
         {"0:00:04.0, beat 4 (V)", "depression: relative -1.25 mm", "deviation -2.75 mm"},
         "the reference level, -1.5 mm from the isoline"},
        {"a reference level that rounds to nothing",
         beat(4, Verdict::depression, -1.25, true),
         RelativeStrip{"N", -1.252, -0.002},
         {"0:00:04.0, beat 4 (N)", "depression: relative -1.25 mm", "deviation -1.25 mm"},
         "the reference level, 0 mm from the isoline"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureData data;
        // The data are put together by hand because a row has no place for the relative figures.
        // relativeStrips goes alongside strips, one entry for one strip here, and stays empty for
        // stana. The count of beats that stand out has to be given as well, since it may be larger
        // than the number of strips.
        data.trend.push_back(trendPointOf(c.row));
        data.strips.push_back(c.row);
        if (c.relative) data.relativeStrips.push_back(*c.relative);
        data.standingOutBeats = 1;
        const XmlDocument document = readXml(renderPicture(data, settings(10)));
        ASSERT_EQ(document.error, "");

        std::vector<std::string> caption;
        for (const auto& text : withClasses(document, "text", {"caption"}))
            caption.push_back(text.text);
        EXPECT_EQ(caption, c.caption);
        // The line of the verdict in its colour, the others plain.
        const auto coloured =
            withClasses(document, "text", {"caption", verdictName(c.row.verdict)});
        // Exactly one caption line may carry the verdict's class, which leaves the time and the
        // plain deviation uncoloured. It has to be the second line, the one that names the
        // verdict.
        ASSERT_EQ(coloured.size(), 1u);
        EXPECT_EQ(coloured.front().text, c.caption[1]);
        // Each caption line above the paper, and clear of the one before.
        const auto frames = withClasses(document, "rect", {"frame"});
        // The first frame belongs to the trend and the second to the strip's paper. The count is
        // asserted because frames[1] is read below.
        ASSERT_EQ(frames.size(), 2u);
        const auto captions = withClasses(document, "text", {"caption"});
        for (std::size_t i = 0; i < captions.size(); ++i) {
            EXPECT_LT(attribute(captions[i], "y"), attribute(frames[1], "y"));
            if (i > 0) {
                EXPECT_GE(attribute(captions[i], "y") - attribute(captions[i - 1], "y"), 11);
            }
        }

        const auto reference = inStrips(document, "line", "reference-level");
        const auto keys = withClasses(document, "line", {"key", "reference-level"});
        // For stana's case the wanted key is empty, and an element without text would match it.
        // The result is therefore read only after the branch that leaves the loop when there is no
        // reference level.
        const bool keyed = std::any_of(document.elements.begin(), document.elements.end(),
                                       [&](const auto& element) { return element.text == c.key; });
        if (!c.relative) {
            EXPECT_TRUE(reference.empty());
            EXPECT_TRUE(keys.empty());
            continue;
        }
        ASSERT_EQ(reference.size(), 1u);
        EXPECT_EQ(keys.size(), 1u);
        EXPECT_TRUE(keyed);
        // 0.1 mV a millimetre of paper, as of the trend: the reference level
        // lies its millimetres above the isoline (y grows downwards).
        const auto isoline = inStrips(document, "line", "isoline");
        ASSERT_EQ(isoline.size(), 1u);
        // The scale is a fixed number of pixels here, not measured from the paper lines as in the
        // calibration test, so a change of the drawing scale has to be made here too. A level of
        // +0.8 mm lies 5.6 px above the isoline, one of -1.5 mm lies 10.5 px below it.
        const double millimetre = 7;
        EXPECT_NEAR(attribute(isoline.front(), "y1") - attribute(reference.front(), "y1"),
                    c.relative->referenceMillimetres * millimetre, 0.11);
        EXPECT_EQ(attribute(reference.front(), "y1"), attribute(reference.front(), "y2"));
    }
}

TEST(SvgPicture, LabelsStayOffTheDataAndInsideThePicture) {
    // Thresholds close to each other and to the bound: their labels must not
    // pile up, and stay right of the plot, inside the picture.
    PictureSettings crowded = settings(10);
    // 0.39 mV puts the elevation line at +3.9 mm. The depression line is drawn at minus its
    // threshold, so -0.38 mV puts it at +3.8 mm. With the bound at +4 mm, three lines share 0.2
    // mm, and labels placed at the height of their lines would overlap.
    crowded.elevationThresholdMillivolts = 0.39;
    crowded.depressionThresholdMillivolts = -0.38;  // a depression line above zero
    const XmlDocument document = readXml(renderPicture(nineBeats(), crowded));
    ASSERT_EQ(document.error, "");
    const auto frames = withClasses(document, "rect", {"frame"});
    ASSERT_FALSE(frames.empty());
    const double plotRight = attribute(frames.front(), "x") + attribute(frames.front(), "width");
    const auto labels = withClasses(document, "text", {"limit-label"});
    ASSERT_EQ(labels.size(), 3u);
    std::vector<double> heights;
    for (const auto& label : labels) {
        SCOPED_TRACE(label.text);
        EXPECT_GT(attribute(label, "x"), plotRight);
        // About 6 px a character at 10 px: the text ends inside the picture.
        EXPECT_LT(attribute(label, "x") + 6.0 * static_cast<double>(label.text.size()), 1000);
        heights.push_back(attribute(label, "y"));
    }
    std::sort(heights.begin(), heights.end());
    // Sorting by height makes neighbours of the labels that could collide, whichever line they
    // belong to. At least 11.9 px between baselines leaves room for a line of 10 px text.
    for (std::size_t i = 1; i < heights.size(); ++i) EXPECT_GE(heights[i] - heights[i - 1], 11.9);

    // Each strip's captions lie above its paper.
    const XmlDocument strips = readXml(renderPicture(nineBeats(), settings(10)));
    const auto captions = withClasses(strips, "text", {"caption"});
    const auto stripFrames = withClasses(strips, "rect", {"frame"});
    ASSERT_EQ(captions.size(), 6u);          // two a strip
    ASSERT_EQ(stripFrames.size(), 1u + 3u);  // the trend and three strips
    // Two captions share one strip, so captions 0 and 1 belong to frame 1, captions 2 and 3 to
    // frame 2, and 4 and 5 to frame 3; frame 0 is the trend. This needs captions and frames
    // written in the same order of strips.
    for (std::size_t i = 0; i < captions.size(); ++i)
        EXPECT_LT(attribute(captions[i], "y"), attribute(stripFrames[1 + i / 2], "y"));
}

TEST(SvgPicture, ShadesTheStEpisodesAndCountsThemWhereTheMethodFindsThem) {
    PictureData data;
    for (const BeatLogRow& row : nineBeats()) data.trend.push_back(trendPointOf(row));
    // On an axis of 10 s, the first episode starts at 0.15 of the plot's width and covers 0.3 of
    // it. The second would reach twice as far as the axis and has to be cut at the plot's right
    // edge.
    data.episodes = {episode(1.5, 4.5, true),
                     episode(7.5, 20, false)};  // the second runs past the axis
    PictureSettings adaptive = settings(10);
    adaptive.boundMillimetres = std::numeric_limits<double>::infinity();
    // This switch makes the picture speak of episodes at all. It is needed beside the list,
    // because an empty list can mean that the method found none or that it does not look for any.
    adaptive.showsEpisodes = true;
    adaptive.startSeconds = 0;
    adaptive.endSeconds = 10;
    const std::string svg = renderPicture(data, adaptive);
    const XmlDocument document = readXml(svg);
    ASSERT_EQ(document.error, "");
    const auto frames = withClasses(document, "rect", {"frame"});
    ASSERT_FALSE(frames.empty());
    const double left = attribute(frames.front(), "x");
    const double width = attribute(frames.front(), "width");
    const auto bands = inStrips(document, "rect", "episode");
    ASSERT_EQ(bands.size(), 2u);
    // The band's class gives its kind: the wrapped element has to match "elevation" for the first
    // and "depression" for the second, so the order of the bands is checked as well.
    EXPECT_EQ(withClasses(XmlDocument{"", {bands[0]}}, "rect", {"elevation"}).size(), 1u);
    EXPECT_NEAR(attribute(bands[0], "x"), left + 0.15 * width, 0.1);  // to a tenth of a pixel
    EXPECT_NEAR(attribute(bands[0], "width"), 0.3 * width, 0.1);
    EXPECT_EQ(withClasses(XmlDocument{"", {bands[1]}}, "rect", {"depression"}).size(), 1u);
    EXPECT_NEAR(attribute(bands[1], "x") + attribute(bands[1], "width"), left + width, 0.1);
    // The "<" at the end pins the end of the text element, so nothing may follow the counts. The
    // same trick with ">" and "<" finds the key's entry as a whole text.
    EXPECT_NE(svg.find("unmeasured; ST episodes (shaded): 1 elevation, 1 depression<"),
              std::string::npos);
    EXPECT_NE(svg.find(">ST episode<"), std::string::npos);  // in the key
    // No bound: nothing can lie above it, and neither key nor summary speaks of it.
    EXPECT_EQ(svg.find("above the bound (stana omits)"), std::string::npos);
    EXPECT_EQ(svg.find("elevation above the bound,"), std::string::npos);

    // With the switch on and no episodes, the summary says "no ST episode". With stana's settings
    // and the same data, the phrase has to be missing altogether, so the switch decides and not
    // the empty list.
    data.episodes.clear();
    EXPECT_NE(renderPicture(data, adaptive).find("unmeasured; no ST episode<"), std::string::npos);
    const std::string stana = renderPicture(data, settings(10));
    EXPECT_EQ(stana.find("class=\"episode"), std::string::npos);
    EXPECT_EQ(stana.find("ST episode"), std::string::npos);
    EXPECT_NE(stana.find("1 elevation above the bound"), std::string::npos);
}

// Every episode numbered and timed, the method's in a lane under the plot
// and the reference annotator's in a lane beneath, so that the bars of
// episodes that agree lie one above the other.
TEST(SvgPicture, NumbersAndTimesTheEpisodesAndDrawsTheReferenceBeneath) {
    struct Case {
        const char* name;
        std::vector<EpisodeSpan> found;
        std::optional<ReferenceEpisodes> reference;
        std::vector<std::string> numbers;           // of the method's bars
        std::vector<std::string> referenceNumbers;  // of the reference's; none: no lane
        std::vector<std::string> list;              // the headings and entries, in order
    };
    // Times listed to the nearest second, halves up.
    const std::vector<EpisodeSpan> found = {episode(1.5, 4.5, true, 2, 2.5),
                                            episode(6.5, 8.25, false, 7, -3)};
    // Rounding halves up turns 1.5 s into 0:00:02, 4.5 s into 0:00:05 and 8.25 s into 0:00:08.
    // Extremes show at most two decimals, -1.256 as -1.26, and are left out where none is marked.
    // The last field of the reference tells a file that marks no episodes from one that marks them
    // on another signal; the two get different headings.
    const Case cases[] = {
        {"the method's alone, in two columns",
         {episode(0.5, 1.5, true), episode(2.5, 3.5, false, 3, -1.256), episode(6, 8, true)},
         std::nullopt,
         {"1", "2", "3"},
         {},
         {"ST episodes found, numbered as in the log's episode column:",
          "1: elevation 0:00:01 to 0:00:02",
          "2: depression 0:00:03 to 0:00:04, extreme -1.26 mm "
          "at 0:00:03",
          "3: elevation 0:00:06 to 0:00:08"}},
        {"beside a reference: one column each",
         found,
         ReferenceEpisodes{"100.ref", {episode(1, 5, true, 2.5, 2), episode(12, 14, false)}, true},
         {"1", "2"},
         {"1"},  // the second lies past the axis: neither drawn nor listed
         {"ST episodes found, numbered as in the log's episode column:",
          "1: elevation 0:00:02 to 0:00:05, extreme +2.5 mm at 0:00:02",
          "2: depression 0:00:07 to 0:00:08, extreme -3 mm at 0:00:07",
          "Reference episodes, 100.ref",
          "1: elevation 0:00:01 to 0:00:05, extreme +2 mm at 0:00:03"}},
        {"a reference without episodes on this signal",
         {},
         ReferenceEpisodes{"100.ref", {}, true},
         {},
         {},
         {"No ST episode found.", "Reference episodes, 100.ref: none on signal 0"}},
        {"a reference file without an episode mark (a beat file)",
         found,
         ReferenceEpisodes{"100.atr", {}, false},
         {"1", "2"},
         {},
         {"ST episodes found, numbered as in the log's episode column:",
          "1: elevation 0:00:02 to 0:00:05, extreme +2.5 mm at 0:00:02",
          "2: depression 0:00:07 to 0:00:08, extreme -3 mm at 0:00:07",
          "Reference episodes, 100.atr: the file marks no ST episode"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureData data;
        for (const BeatLogRow& row : nineBeats()) data.trend.push_back(trendPointOf(row));
        // One strip is added so that the strip panel has its title, which the check at the end
        // needs to show that the list stops above it.
        data.strips.push_back(beat(2, Verdict::elevation, 2.5, true));
        data.episodes = c.found;
        data.reference = c.reference;
        PictureSettings adaptive = settings(10);
        adaptive.boundMillimetres = std::numeric_limits<double>::infinity();
        adaptive.showsEpisodes = true;
        adaptive.endSeconds = 10;
        const XmlDocument document = readXml(renderPicture(data, adaptive));
        ASSERT_EQ(document.error, "");

        // The lanes in order below the plot, each framed.
        const auto frames = withClasses(document, "rect", {"frame"});
        const auto lanes = withClasses(document, "rect", {"lane"});
        // The first lane holds the unmeasured beats, the second the method's episodes. A third is
        // expected whenever a reference is given, even one with no episode to draw.
        ASSERT_EQ(lanes.size(), c.reference ? 3u : 2u);
        const double plotLeft = attribute(frames.front(), "x");
        const double plotWidth = attribute(frames.front(), "width");
        std::vector<std::vector<std::string>> numbers(lanes.size());
        std::vector<std::vector<double>> barLefts(lanes.size());
        for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
            const double top = attribute(lanes[lane], "y");
            if (lane > 0) {
                EXPECT_GT(top,
                          attribute(lanes[lane - 1], "y") + attribute(lanes[lane - 1], "height"));
            }
            // Lanes, bars and numbers are separate elements with nothing in the document that ties
            // them together, so a bar or number is assigned to the lane whose height range holds
            // its y.
            const auto inLane = [&](const stlogtest::XmlElement& element, const char* y) {
                return attribute(element, y) >= top &&
                       attribute(element, y) <= top + attribute(lanes[lane], "height");
            };
            for (const auto& bar : withClasses(document, "rect", {"episode-bar"}))
                if (inLane(bar, "y")) barLefts[lane].push_back(attribute(bar, "x"));
            for (const auto& number : withClasses(document, "text", {"episode-number"}))
                if (inLane(number, "y")) numbers[lane].push_back(number.text);
        }
        EXPECT_TRUE(numbers[0].empty());  // the unmeasured beats' lane
        EXPECT_EQ(numbers[1], c.numbers);
        EXPECT_EQ(barLefts[1].size(), c.found.size());
        // The axis runs from 0 to 10 s, so an episode that starts at 6.5 s has its bar 0.65 of the
        // plot's width from the left. Bars are taken in document order, which has to be the order
        // of the episodes.
        for (std::size_t i = 0; i < barLefts[1].size(); ++i)
            EXPECT_NEAR(barLefts[1][i], plotLeft + plotWidth * c.found[i].fromSeconds / 10, 0.1);
        if (c.reference) {
            EXPECT_EQ(numbers[2], c.referenceNumbers);
            // The index into the reference's episodes is safe to use just for the bars that are
            // drawn, and it fits because the episode left out, from 12 to 14 s, is the last in its
            // list.
            ASSERT_EQ(barLefts[2].size(), c.referenceNumbers.size());
            for (std::size_t i = 0; i < barLefts[2].size(); ++i)
                EXPECT_NEAR(barLefts[2][i],
                            plotLeft + plotWidth * c.reference->episodes[i].fromSeconds / 10, 0.1);
        }
        // An extreme tick for each episode that marks one on the axis.
        std::size_t extremes = 0;
        // The found episodes need no test against the axis, as their extremes all lie before 10 s;
        // the reference's are tested. In the second case this gives two found and one of the
        // reference's, 3 ticks in all.
        for (const auto& e : c.found) extremes += e.extremeSeconds ? 1 : 0;
        if (c.reference)
            for (const auto& e : c.reference->episodes)
                extremes += e.extremeSeconds && *e.extremeSeconds <= 10 ? 1 : 0;
        EXPECT_EQ(withClasses(document, "line", {"episode-extreme"}).size(), extremes);

        // The list, under the time axis and above the strips.
        std::vector<std::string> list;
        double axisTitle = 0;
        double stripsTitle = 0;
        double lastListed = 0;
        for (const auto& element : document.elements) {
            if (element.text == "time from the record's start [h:mm:ss]")
                axisTitle = attribute(element, "y");
            if (withClasses(XmlDocument{"", {element}}, "text", {"subtitle"}).size() == 1)
                stripsTitle = attribute(element, "y");
            // rfind with position 0 can match only at the start of the text, so these are tests
            // for a beginning. The headings are recognised by their words and the entries by their
            // class, and both go into one list so that their order is checked too.
            const bool heading = element.text.rfind("ST episodes found", 0) == 0 ||
                                 element.text.rfind("No ST episode found", 0) == 0 ||
                                 element.text.rfind("Reference episodes", 0) == 0;
            if (heading ||
                withClasses(XmlDocument{"", {element}}, "text", {"episode-entry"}).size()) {
                list.push_back(element.text);
                lastListed = std::max(lastListed, attribute(element, "y"));
                EXPECT_GT(attribute(element, "y"), axisTitle);
            }
        }
        EXPECT_EQ(list, c.list);
        // Should the strips' title be missing, stripsTitle stays 0 and this check fails. The 10 px
        // keep the title's text clear of the last line of the list.
        EXPECT_GT(stripsTitle, lastListed + 10);
    }

    // stana's method finds no episodes: no lanes for them, no list.
    const XmlDocument stana = readXml(renderPicture(nineBeats(), settings(10)));
    // The lane that remains is the one for unmeasured beats, which the picture has whatever the
    // method.
    EXPECT_EQ(withClasses(stana, "rect", {"lane"}).size(), 1u);
    EXPECT_TRUE(withClasses(stana, "text", {"episode-entry"}).empty());
}

TEST(SvgPicture, UnmeasuredBeatsShowInTheirLaneAndPastTheEndAreCounted) {
    PictureSettings tenSeconds = settings(10);
    // The end set here, not the last beat, limits the axis. The beats added at 12 and 13 s fall
    // past it, so they have to be counted in words instead of drawn.
    tenSeconds.endSeconds = 9.5;  // beat 9 onwards would lie past the end
    std::vector<BeatLogRow> rows = nineBeats();
    rows.push_back(beat(12, Verdict::unmeasured, 0));
    rows.push_back(beat(13, Verdict::unmeasured, 0));
    const XmlDocument document = readXml(renderPicture(rows, tenSeconds));
    ASSERT_EQ(document.error, "");
    const auto lanes = withClasses(document, "rect", {"lane"});
    ASSERT_EQ(lanes.size(), 1u);
    const double laneTop = attribute(lanes.front(), "y");
    const double laneBottom = laneTop + attribute(lanes.front(), "height");
    const double laneRight = attribute(lanes.front(), "x") + attribute(lanes.front(), "width");
    const auto ticks = withClasses(document, "line", {"beat", "unmeasured"});
    ASSERT_EQ(ticks.size(), 2u);  // beats 3 and 6; 12 and 13 lie past the end
    for (const auto& tick : ticks) {
        // The tick has to stay between the lane's upper and lower edge, and more than a pixel from
        // the right one, where the frame's stroke would cover it.
        EXPECT_GE(attribute(tick, "y1"), laneTop);
        EXPECT_LE(attribute(tick, "y2"), laneBottom);
        EXPECT_LT(attribute(tick, "x1"), laneRight - 1);  // not hidden in the frame
    }
    const auto beyond = withClasses(document, "text", {"beyond"});
    ASSERT_EQ(beyond.size(), 1u);
    EXPECT_EQ(beyond.front().text, "2 past the end");

    // A beat before the start (a negative sample in a beat file) is outside too.
    rows.push_back(beat(-1, Verdict::unmeasured, 0));
    // The same rows now hold one beat at -1 s and two past the end. The two ticks stay as they
    // were, and the note counts all three; its wording changes because "past the end" no longer
    // fits them all.
    const XmlDocument withEarly = readXml(renderPicture(rows, tenSeconds));
    ASSERT_EQ(withEarly.error, "");
    EXPECT_EQ(withClasses(withEarly, "line", {"beat", "unmeasured"}).size(), 2u);
    const auto outside = withClasses(withEarly, "text", {"beyond"});
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_EQ(outside.front().text, "3 outside the record");
}

// A day's picture goes out in pieces of bounded size, so that the trend's
// text of every beat is never held whole; a failed write stops it there.
TEST(SvgPicture, ALongRecordIsWrittenInBoundedPiecesAndStopsAtAFailedWrite) {
    PictureData data;
    for (std::int64_t number = 1; number <= 20000; ++number) {
        // The test for 97 comes first, so a number divisible by both, such as 97 * 31 = 3007, is
        // unmeasured. That keeps the number of unmeasured beats at 20000 / 97 = 206, the count
        // expected further down.
        const Verdict verdict = number % 97 == 0   ? Verdict::unmeasured
                                : number % 31 == 0 ? Verdict::elevation
                                                   : Verdict::none;
        data.trend.push_back(
            trendPointOf(beat(number, verdict, 0.01 * static_cast<double>(number % 300))));
    }
    std::vector<std::size_t> pieces;
    std::string joined;
    // The callback stands in for a file: it notes the size of a piece, appends it to the joined
    // text and reports success, which tells the writer to go on.
    const common::Status written = writePicture(data, settings(10), [&](std::string_view piece) {
        pieces.push_back(piece.size());
        joined += piece;
        return common::success();
    });
    EXPECT_TRUE(written) << written.error;
    EXPECT_GT(joined.size(), 1000000u);
    EXPECT_GT(pieces.size(), 10u);
    // More than 1000000 characters in pieces below 70000 need at least 15 pieces. A writer that
    // gathered the trend of all beats before passing it on would exceed this limit.
    EXPECT_LT(*std::max_element(pieces.begin(), pieces.end()), 70000u);
    const XmlDocument document = readXml(joined);
    // The pieces may be cut anywhere, even inside a tag, so they are parsed after joining. Finding
    // all 206 ticks shows that nothing was lost or repeated between pieces.
    EXPECT_EQ(withClasses(document, "line", {"beat", "unmeasured"}).size(), 20000u / 97);

    std::size_t calls = 0;
    const common::Status failed = writePicture(data, settings(10), [&](std::string_view) {
        ++calls;
        // The third piece fails, which the long record is sure to reach. A count of exactly 3
        // afterwards shows that no piece is offered after the failure, and the error text has to
        // come back unchanged.
        return calls == 3 ? common::Status(common::failure("disk full")) : common::success();
    });
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error, "disk full");
    EXPECT_EQ(calls, 3u);
}

}  // namespace
}  // namespace stlog
