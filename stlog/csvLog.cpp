// CSV text of the per-beat log, with a fixed number of decimals per column so
// that a column reads as one kind of number.
#include "stlog/csvLog.h"

#include "stlog/plainDecimal.h"

#include <iterator>
#include <string>

namespace stlog {

namespace {

// Microseconds: finer than a sample at any usual rate, so the 1 ms and 2 ms
// steps of a probe window show.
constexpr int secondsDecimals = 6;
// The sampler writes amplitudes with three decimals; the screener reads
// nothing finer.
constexpr int sampledMillivoltDecimals = 3;
// The beat list holds isolines with six decimals; the mean of two sampled
// amplitudes needs four.
constexpr int derivedMillivoltDecimals = 6;
// Ten millimetres a millivolt: the same resolution as the millivolt columns.
constexpr int millimetreDecimals = 5;

std::string optionalSample(const std::optional<std::int64_t>& sample) {
    return sample ? std::to_string(*sample) : std::string();
}

std::string optionalMillivolts(const std::optional<double>& millivolts) {
    return millivolts ? fixedDecimal(*millivolts, sampledMillivoltDecimals) : std::string();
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
        shortestDecimal(static_cast<float>(row.beatSample)),
        fixedDecimal(row.beatSeconds, secondsDecimals),
        fixedDecimal(row.isolineMillivolts, derivedMillivoltDecimals),
        fixedDecimal(row.j.seconds, secondsDecimals),
        optionalSample(row.j.sample),
        optionalMillivolts(row.j.millivolts),
        fixedDecimal(row.st.seconds, secondsDecimals),
        optionalSample(row.st.sample),
        optionalMillivolts(row.st.millivolts),
        measured ? fixedDecimal(row.meanMillivolts, derivedMillivoltDecimals) : std::string(),
        measured ? fixedDecimal(row.deviationMillimetres, millimetreDecimals) : std::string(),
        verdictName(row.verdict),
    };
    std::string line = fields[0];
    for (std::size_t index = 1; index < std::size(fields); ++index) line += ',' + fields[index];
    return line + '\n';
}

}  // namespace stlog
