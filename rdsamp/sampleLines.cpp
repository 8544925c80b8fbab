// Formatting sample lines with the integer formatter of record/fixedDecimal.h:
// the same bytes as the printf conversions named in sampleLines.h, written
// straight into the output text, whatever the locale.
#include "rdsamp/sampleLines.h"

#include "record/fixedDecimal.h"

#include <algorithm>

namespace rdsamp {
namespace {

// Raw output marks a missing sample with this value whatever the format.
constexpr int digitalInvalidMark = -32768;
constexpr const char* physicalInvalidMark = "-";

constexpr int sampleNumberWidth = 15;  // %15lld
constexpr int secondsWidth = 15;       // %15.3f
constexpr int secondsDecimals = 3;
constexpr int digitalWidth = 7;   // %7d
constexpr int physicalWidth = 7;  // %7.3f
constexpr int physicalDecimals = 3;
constexpr int moreDigitsWidth = 15;  // %15.8f
constexpr int moreDigitsDecimals = 8;

char* writeValue(char* out, OutputUnits units, const record::SignalSpec& signal, int value) {
    *out++ = '\t';
    const bool invalid = record::isInvalidSample(signal, value);
    if (units == OutputUnits::digital)
        return record::writeInteger(out, invalid ? digitalInvalidMark : value, digitalWidth);
    const int width = units == OutputUnits::physical ? physicalWidth : moreDigitsWidth;
    if (invalid) return record::writeRightAligned(out, physicalInvalidMark, width);
    return record::writeFixed(out, record::toPhysical(signal, value), width,
                              units == OutputUnits::physical ? physicalDecimals
                                                             : moreDigitsDecimals);
}

}  // namespace

void appendSampleLines(std::string& out, OutputUnits units, const record::RecordHeader& header,
                       const record::DigitalWindow& window) {
    std::vector<const record::SignalSpec*> specs;
    for (int signal : window.signals)
        specs.push_back(&header.signals[static_cast<std::size_t>(signal)]);

    // Room for the longest line there can be; the text grows by doubling
    // and is cut to what was written at the end.
    const std::size_t lineRoom = (1 + specs.size()) * (1 + record::maxFixedTextSize) + 1;
    std::size_t used = out.size();
    for (std::int64_t i = 0; i < window.sampleCount(); ++i) {
        if (out.size() - used < lineRoom) out.resize(std::max(2 * out.size(), used + lineRoom));
        char* const lineStart = &out[used];
        char* p = lineStart;
        const std::int64_t sample = window.firstSample + i;
        if (units == OutputUnits::digital)
            p = record::writeInteger(p, sample, sampleNumberWidth);
        else
            p = record::writeFixed(p, static_cast<double>(sample) / header.samplingFrequency,
                                   secondsWidth, secondsDecimals);
        for (std::size_t k = 0; k < specs.size(); ++k)
            p = writeValue(p, units, *specs[k], window.samples[k][static_cast<std::size_t>(i)]);
        *p++ = '\n';
        used += static_cast<std::size_t>(p - lineStart);
    }
    out.resize(used);
}

}  // namespace rdsamp
