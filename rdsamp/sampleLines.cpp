// Formatting sample lines with snprintf: the C locale is never changed, so the
// decimal point is always '.'.
#include "rdsamp/sampleLines.h"

#include <algorithm>
#include <cstdio>

namespace rdsamp {
namespace {

// Raw output marks a missing sample with this value whatever the format.
constexpr int digitalInvalidMark = -32768;
constexpr const char* physicalInvalidMark = "-";

// Large enough for any double in "%.8f" (a 309-digit integer part at most).
constexpr std::size_t fieldBufferSize = 400;

// n is what snprintf returned for buffer.
void appendField(std::string& out, const char* buffer, int n) {
    if (n > 0) out.append(buffer, std::min(static_cast<std::size_t>(n), fieldBufferSize - 1));
}

void appendSampleNumber(std::string& out, std::int64_t sample) {
    char buffer[fieldBufferSize];
    const int n = std::snprintf(buffer, sizeof buffer, "%15lld", static_cast<long long>(sample));
    appendField(out, buffer, n);
}

void appendSeconds(std::string& out, double seconds) {
    char buffer[fieldBufferSize];
    const int n = std::snprintf(buffer, sizeof buffer, "%15.3f", seconds);
    appendField(out, buffer, n);
}

void appendDigital(std::string& out, int value) {
    char buffer[fieldBufferSize];
    const int n = std::snprintf(buffer, sizeof buffer, "\t%7d", value);
    appendField(out, buffer, n);
}

void appendPhysical(std::string& out, OutputUnits units, double value) {
    char buffer[fieldBufferSize];
    const int n = units == OutputUnits::physical
                      ? std::snprintf(buffer, sizeof buffer, "\t%7.3f", value)
                      : std::snprintf(buffer, sizeof buffer, "\t%15.8f", value);
    appendField(out, buffer, n);
}

void appendPhysicalInvalid(std::string& out, OutputUnits units) {
    char buffer[fieldBufferSize];
    const int n = units == OutputUnits::physical
                      ? std::snprintf(buffer, sizeof buffer, "\t%7s", physicalInvalidMark)
                      : std::snprintf(buffer, sizeof buffer, "\t%15s", physicalInvalidMark);
    appendField(out, buffer, n);
}

}  // namespace

void appendSampleLines(std::string& out, OutputUnits units, const record::RecordHeader& header,
                       const record::DigitalWindow& window) {
    std::vector<const record::SignalSpec*> specs;
    for (int signal : window.signals)
        specs.push_back(&header.signals[static_cast<std::size_t>(signal)]);

    for (std::int64_t i = 0; i < window.sampleCount(); ++i) {
        const std::int64_t sample = window.firstSample + i;
        if (units == OutputUnits::digital)
            appendSampleNumber(out, sample);
        else
            appendSeconds(out, static_cast<double>(sample) / header.samplingFrequency);
        for (std::size_t k = 0; k < specs.size(); ++k) {
            const int value = window.samples[k][static_cast<std::size_t>(i)];
            const bool invalid = record::isInvalidSample(*specs[k], value);
            if (units == OutputUnits::digital)
                appendDigital(out, invalid ? digitalInvalidMark : value);
            else if (invalid)
                appendPhysicalInvalid(out, units);
            else
                appendPhysical(out, units, record::toPhysical(*specs[k], value));
        }
        out += '\n';
    }
}

}  // namespace rdsamp
