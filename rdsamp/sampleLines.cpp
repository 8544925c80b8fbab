// Formatting sample lines with the integer formatter of numbers/printfFixed.h:
// the same bytes as the printf conversions named in sampleLines.h, written
// straight into the output text, whatever the locale.
#include "rdsamp/sampleLines.h"

#include "numbers/printfFixed.h"

#include <algorithm>

namespace rdsamp {
namespace {

// Raw output marks a missing sample with this value whatever the format.
constexpr int digitalInvalidMark = -32768;
// Stands for a missing sample in physical units, where a number could be mistaken for a
// measurement.
constexpr const char* physicalInvalidMark = "-";

// The widths apply to tab-separated output only; with -c the writers are given width 0, which
// means no padding.
constexpr int timeWidth = 15;  // %15lld, %15.3f, ...
constexpr int secondsDecimals = 3;
constexpr int minutesDecimals = 5;
constexpr int hoursDecimals = 7;
constexpr int digitalWidth = 7;   // %7d
constexpr int physicalWidth = 7;  // %7.3f
constexpr int physicalDecimals = 3;
constexpr int moreDigitsWidth = 15;  // %15.8f
constexpr int moreDigitsDecimals = 8;

// Meant for physical units: both callers deal with digital output themselves before they come
// here.
int valueWidth(OutputUnits units) {
    return units == OutputUnits::physicalMoreDigits ? moreDigitsWidth : physicalWidth;
}

// Writes one signal's field at out and returns the place after it, where the next field goes on;
// the caller provides the room. Validity is judged on the raw value, before the conversion that
// would turn an invalid mark into an ordinary-looking number.
char* writeValue(char* out, const LineLayout& layout, const record::SignalSpec& signal, int value) {
    const bool invalid = record::isInvalidSample(signal, value);
    if (layout.units == OutputUnits::digital)
        return numbers::writeInteger(out, invalid ? digitalInvalidMark : value,
                                     layout.csv ? 0 : digitalWidth);
    const int width = layout.csv ? 0 : valueWidth(layout.units);
    if (invalid) return numbers::writeRightAligned(out, physicalInvalidMark, width);
    return numbers::writeFixed(out, record::toPhysical(signal, value), width,
                               layout.units == OutputUnits::physical ? physicalDecimals
                                                                     : moreDigitsDecimals);
}

// Writes a time that is text, not a number. Under -c it goes between single quotes, otherwise it
// is padded on the left to the time column's width.
char* writeText(char* out, const std::string& text, bool csv) {
    if (!csv) return numbers::writeRightAligned(out, text, timeWidth);
    *out++ = '\'';
    out = std::copy(text.begin(), text.end(), out);
    *out++ = '\'';
    return out;
}

char* writeTime(char* out, const LineLayout& layout, std::int64_t sample, double frequency) {
    const int width = layout.csv ? 0 : timeWidth;
    // Raw output shows the sample number whatever layout.time says, so this comes before the
    // switch.
    if (layout.units == OutputUnits::digital) return numbers::writeInteger(out, sample, width);
    const double seconds = static_cast<double>(sample) / frequency;
    switch (layout.time) {
        case TimeFormat::seconds: return numbers::writeFixed(out, seconds, width, secondsDecimals);
        case TimeFormat::minutes:
            return numbers::writeFixed(out, seconds / 60.0, width, minutesDecimals);
        case TimeFormat::hours:
            return numbers::writeFixed(out, seconds / 3600.0, width, hoursDecimals);
        case TimeFormat::sampleIntervals: return numbers::writeInteger(out, sample, width);
        case TimeFormat::elapsed:
            return writeText(out,
                             record::formatElapsed(record::elapsedMilliseconds(sample, frequency)),
                             layout.csv);
        case TimeFormat::timeAndDate: break;
    }
    return writeText(out,
                     record::formatTimeOfDay(layout.clock,
                                             record::elapsedMilliseconds(sample, frequency)),
                     layout.csv);
}

// The time column's name and unit.
struct TimeHeading {
    const char* name;
    std::string unit;
};

// The cases mirror those of writeTime, and the two must change together, or a column gets a
// heading that does not fit its values.
TimeHeading timeHeading(const LineLayout& layout) {
    if (layout.units == OutputUnits::digital) return {"sample #", ""};
    switch (layout.time) {
        case TimeFormat::seconds: return {"Elapsed time", "seconds"};
        case TimeFormat::minutes: return {"Elapsed time", "minutes"};
        case TimeFormat::hours: return {"Elapsed time", "hours"};
        case TimeFormat::elapsed: return {"Elapsed time", "hh:mm:ss.mmm"};
        case TimeFormat::sampleIntervals: return {"sample #", "samples"};
        case TimeFormat::timeAndDate: break;
    }
    // Without a base date the heading names the time of day alone.
    return {"Time and date", layout.clock.baseDay ? "hh:mm:ss.mmm dd/mm/yyyy" : "hh:mm:ss.mmm"};
}

// One heading line: the time column's text, then each signal's.
std::string headingLine(const LineLayout& layout, const std::string& first,
                        const std::vector<std::string>& columns) {
    const auto field = [&](const std::string& text, int width) {
        if (layout.csv) return "'" + text + "'";
        // A text of 4 characters in a column of 7 gets 3 blanks before it. A text longer than its
        // column is kept whole; the max keeps the difference from going negative, which the cast
        // would turn into a huge count.
        return std::string(static_cast<std::size_t>(
                               std::max<int>(0, width - static_cast<int>(text.size()))),
                           ' ') +
               text;
    };
    std::string line = field(first, timeWidth);
    const int width =
        layout.units == OutputUnits::digital ? digitalWidth : valueWidth(layout.units);
    for (const std::string& column : columns)
        line += (layout.csv ? "," : "\t") + field(column, width);
    return line + "\n";
}

}  // namespace

LineLayout lineLayoutOf(const Options& options, const record::RecordClock& clock) {
    LineLayout layout;
    layout.units = options.units;
    layout.time = options.timeFormat;
    layout.csv = options.csv;
    layout.clock = clock;
    return layout;
}

// Adds one line per sample after what out already holds, which for the first piece is the
// headings. While the loop runs, out is larger than its text and used counts the bytes that are
// written.
void appendSampleLines(std::string& out, const LineLayout& layout,
                       const record::RecordHeader& header, const record::DigitalWindow& window) {
    // Column k takes its signal's description from specs[k] and its values from window.samples[k],
    // so both follow the order of window.signals.
    std::vector<const record::SignalSpec*> specs;
    for (int signal : window.signals)
        specs.push_back(&header.signals[static_cast<std::size_t>(signal)]);
    const char separator = layout.csv ? ',' : '\t';

    // Room for the longest line there can be; the text grows by doubling
    // and is cut to what was written at the end.
    const std::size_t lineRoom = (1 + specs.size()) * (3 + numbers::maxFixedTextSize) + 1;
    std::size_t used = out.size();
    for (std::int64_t i = 0; i < window.sampleCount(); ++i) {
        // Makes room before any byte of the line is written. With 300 bytes, 250 used and a
        // lineRoom of 100, only 50 are free, so the size becomes 600. An empty text grows to
        // lineRoom, as doubling nothing would not help.
        if (out.size() - used < lineRoom) out.resize(std::max(2 * out.size(), used + lineRoom));
        // Taken anew for each line, since the resize above may move the text.
        char* const lineStart = &out[used];
        // Numbers count from the start of the record, not of the piece: with firstSample 8192, i =
        // 5 is sample 8197.
        const std::int64_t sample = window.firstSample + i;
        char* p = writeTime(lineStart, layout, sample, header.samplingFrequency);
        for (std::size_t k = 0; k < specs.size(); ++k) {
            *p++ = separator;
            p = writeValue(p, layout, *specs[k], window.samples[k][static_cast<std::size_t>(i)]);
        }
        *p++ = '\n';
        used += static_cast<std::size_t>(p - lineStart);
    }
    // Drops the unused room, which would otherwise go out as zero bytes after the last line.
    out.resize(used);
}

void appendSampleLines(std::string& out, OutputUnits units, const record::RecordHeader& header,
                       const record::DigitalWindow& window) {
    LineLayout layout;
    layout.units = units;
    appendSampleLines(out, layout, header, window);
}

// Makes the names line and, for physical units, a units line below it. The signals must come in
// the order used for reading the samples; dumpSamples passes the same list to both.
std::string headingLines(const LineLayout& layout, const record::RecordHeader& header,
                         const std::vector<int>& signals) {
    const TimeHeading time = timeHeading(layout);
    std::vector<std::string> names;
    std::vector<std::string> units;
    for (int signal : signals) {
        const record::SignalSpec& line = header.signals[static_cast<std::size_t>(signal)];
        names.push_back(line.description + line.descriptionTrailer);
        // Units stand in parentheses in the tab-separated form and bare under -c, where
        // headingLine adds quotes: (mV) against 'mV'.
        units.push_back(layout.csv ? line.units : "(" + line.units + ")");
    }
    std::string text = headingLine(layout, time.name, names);
    if (layout.units != OutputUnits::digital)
        text += headingLine(layout, layout.csv ? time.unit : "(" + time.unit + ")", units);
    return text;
}

}  // namespace rdsamp
