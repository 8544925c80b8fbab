// Numbers as in the screener's log: the fewest digits that read back as the
// value worked with, in plain notation.
#include "stlog/adaptiveCsv.h"

#include "record/annotation.h"
#include "stlog/plainDecimal.h"

#include <iterator>

namespace stlog {

namespace {

std::string number(const std::optional<double>& value) {
    return value ? exactDecimal(*value) : std::string();
}
std::string sample(const std::optional<std::int64_t>& value) {
    return value ? std::to_string(*value) : std::string();
}

}  // namespace

std::string adaptiveCsvHeaderLine(SignalColumn signalColumn) {
    return std::string(signalColumn == SignalColumn::present ? "beat,signal," : "beat,") +
           "beat_sample,type,average,averaged_beats,fiducial_sample,isoelectric_first,"
           "isoelectric_end,onset_sample,j_sample,st_sample,isoelectric_mV,j_mV,st_mV,baseline_mV,"
           "deviation_mV,"
           "relative_mV,"
           "heart_rate_bpm,episode\n";
}

std::string adaptiveCsvLine(const AdaptiveRow& row, SignalColumn signalColumn) {
    const stmeasure::AdaptiveBeat& beat = row.measured.measured;
    const std::optional<stmeasure::StMeasurement>& m = beat.measurement;
    const auto of = [&m](auto field) {
        return m ? std::optional<decltype(field(*m))>(field(*m)) : std::nullopt;
    };
    const std::string type(record::annotationMnemonic(beat.beat.code));
    const std::string fields[] = {
        std::to_string(row.beatNumber),
        std::to_string(beat.beat.sample),
        type.empty() ? std::to_string(beat.beat.code) : type,
        stmeasure::averageEntryName(beat.entry),
        std::to_string(beat.averagedBeats),
        sample(beat.fiducialSample),
        sample(of([](const auto& x) { return x.isoelectricFirst; })),
        sample(of([](const auto& x) { return x.isoelectricEnd; })),
        sample(of([](const auto& x) { return x.onsetSample; })),
        sample(of([](const auto& x) { return x.jSample; })),
        sample(of([](const auto& x) { return x.stSample; })),
        number(of([](const auto& x) { return x.isoelectricMillivolts; })),
        number(of([](const auto& x) { return x.jMillivolts; })),
        number(of([](const auto& x) { return x.stMillivolts; })),
        number(of([](const auto& x) { return x.baselineMillivolts; })),
        number(of([](const auto& x) { return x.deviationMillivolts; })),
        number(row.measured.relativeMillivolts),
        number(beat.heartRatePerMinute),
        row.measured.episode != 0 ? std::to_string(row.measured.episode) : std::string(),
    };
    std::string line = fields[0];
    if (signalColumn == SignalColumn::present) line += "," + std::to_string(row.measured.signal);
    for (std::size_t index = 1; index < std::size(fields); ++index) {
        line += ',';
        line += fields[index];
    }
    line += '\n';
    return line;
}

}  // namespace stlog
