// CSV text of the per-beat log. Every number is written with the fewest
// digits that read back as the very value the screener worked with, so that
// a script gets the screener's numbers to the bit, and in plain notation
// (no exponent, "." as the point, no grouping) that any spreadsheet reads.
#include "stlog/csvLog.h"

#include "numbers/plainDecimal.h"

#include <cmath>
#include <iterator>
#include <string>

namespace stlog {

namespace {

std::string optionalSample(const std::optional<std::int64_t>& sample) {
    return sample ? std::to_string(*sample) : std::string();
}

// Amplitudes and isolines are single-precision values widened: written as
// floats they show the sampler's and the beat file's own digits.
std::string singlePrecision(double value) {
    return numbers::exactDecimal(static_cast<float>(value));
}

std::string optionalMillivolts(const std::optional<double>& millivolts) {
    return millivolts ? singlePrecision(*millivolts) : std::string();
}

// The nearest whole number of units, halves away from zero, as digits.
std::string rounded(double value, double unitsPerValue) {
    return std::to_string(std::llround(value * unitsPerValue));
}

constexpr double millisecondsPerSecond = 1000.0;
constexpr double microvoltsPerMillivolt = 1000.0;
constexpr double microvoltsPerMillimetre = 100.0;  // 10 mm per mV

std::string roundedLine(const BeatLogRow& row) {
    const bool measured = row.verdict != Verdict::unmeasured;
    const auto microvolts = [](const std::optional<double>& millivolts) {
        return millivolts ? rounded(*millivolts, microvoltsPerMillivolt) : std::string();
    };
    const std::string fields[] = {
        std::to_string(row.beatNumber),
        rounded(row.beatSample, 1.0),
        rounded(row.beatSeconds, millisecondsPerSecond),
        rounded(row.isolineMillivolts, microvoltsPerMillivolt),
        rounded(row.j.seconds, millisecondsPerSecond),
        optionalSample(row.j.sample),
        microvolts(row.j.millivolts),
        rounded(row.st.seconds, millisecondsPerSecond),
        optionalSample(row.st.sample),
        microvolts(row.st.millivolts),
        measured ? rounded(row.meanMillivolts, microvoltsPerMillivolt) : std::string(),
        measured ? rounded(row.deviationMillimetres, microvoltsPerMillimetre) : std::string(),
        verdictName(row.verdict),
    };
    std::string line = fields[0];
    for (std::size_t index = 1; index < std::size(fields); ++index) line += ',' + fields[index];
    return line + '\n';
}

}  // namespace

std::string csvHeaderLine(CsvNumbers numbers) {
    if (numbers == CsvNumbers::rounded)
        return "beat,beat_sample,beat_ms,isoline_uV,j_ms,j_sample,j_uV,st_ms,st_sample,st_uV,"
               "mean_uV,deviation_uV,verdict\n";
    return "beat,beat_sample,beat_s,isoline_mV,j_s,j_sample,j_mV,st_s,st_sample,st_mV,mean_mV,"
           "deviation_mm,verdict\n";
}

std::string csvLine(const BeatLogRow& row, CsvNumbers numbers) {
    if (numbers == CsvNumbers::rounded) return roundedLine(row);
    const bool measured = row.verdict != Verdict::unmeasured;
    const std::string fields[] = {
        std::to_string(row.beatNumber),
        singlePrecision(row.beatSample),
        numbers::exactDecimal(row.beatSeconds),
        singlePrecision(row.isolineMillivolts),
        numbers::exactDecimal(row.j.seconds),
        optionalSample(row.j.sample),
        optionalMillivolts(row.j.millivolts),
        numbers::exactDecimal(row.st.seconds),
        optionalSample(row.st.sample),
        optionalMillivolts(row.st.millivolts),
        measured ? numbers::exactDecimal(row.meanMillivolts) : std::string(),
        measured ? numbers::exactDecimal(row.deviationMillimetres) : std::string(),
        verdictName(row.verdict),
    };
    std::string line = fields[0];
    for (std::size_t index = 1; index < std::size(fields); ++index) line += ',' + fields[index];
    return line + '\n';
}

}  // namespace stlog
