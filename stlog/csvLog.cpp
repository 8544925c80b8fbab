// CSV text of the per-beat log. Every number is written with the fewest
// digits that read back as the very value the screener worked with, so that
// a script gets the screener's numbers to the bit, and in plain notation
// (no exponent, "." as the point, no grouping) that any spreadsheet reads.
#include "stlog/csvLog.h"

#include "stlog/plainDecimal.h"

#include <iterator>
#include <string>

namespace stlog {

namespace {

std::string optionalSample(const std::optional<std::int64_t>& sample) {
    return sample ? std::to_string(*sample) : std::string();
}

// Amplitudes and isolines are single-precision values widened: written as
// floats they show the sampler's and the beat file's own digits.
std::string singlePrecision(double value) { return exactDecimal(static_cast<float>(value)); }

std::string optionalMillivolts(const std::optional<double>& millivolts) {
    return millivolts ? singlePrecision(*millivolts) : std::string();
}

}  // namespace

std::string csvHeaderLine() {
    return "beat,beat_sample,beat_s,isoline_mV,j_s,j_sample,j_mV,st_s,st_sample,st_mV,mean_mV,"
           "deviation_mm,verdict\n";
}

std::string csvLine(const BeatLogRow& row) {
    const bool measured = row.verdict != Verdict::unmeasured;
    const std::string fields[] = {
        std::to_string(row.beatNumber),
        singlePrecision(row.beatSample),
        exactDecimal(row.beatSeconds),
        singlePrecision(row.isolineMillivolts),
        exactDecimal(row.j.seconds),
        optionalSample(row.j.sample),
        optionalMillivolts(row.j.millivolts),
        exactDecimal(row.st.seconds),
        optionalSample(row.st.sample),
        optionalMillivolts(row.st.millivolts),
        measured ? exactDecimal(row.meanMillivolts) : std::string(),
        measured ? exactDecimal(row.deviationMillimetres) : std::string(),
        verdictName(row.verdict),
    };
    std::string line = fields[0];
    for (std::size_t index = 1; index < std::size(fields); ++index) line += ',' + fields[index];
    return line + '\n';
}

}  // namespace stlog
