// Numbers as in the screener's log: the fewest digits that read back as the
// value worked with, in plain notation.
#include "stlog/adaptiveCsv.h"

#include "record/annotation.h"
#include "numbers/plainDecimal.h"

#include <cmath>
#include <iterator>

namespace stlog {

namespace {

std::string sample(const std::optional<std::int64_t>& value) {
    return value ? std::to_string(*value) : std::string();
}

}  // namespace

std::string adaptiveCsvHeaderLine(SignalColumn signalColumn, CsvNumbers numbers) {
    const std::string header =
        std::string(signalColumn == SignalColumn::present ? "beat,signal," : "beat,") +
        "beat_sample,type,average,averaged_beats,fiducial_sample,isoelectric_first,"
        "isoelectric_end,onset_sample,j_sample,st_sample,isoelectric_mV,j_mV,st_mV,baseline_mV,"
        "deviation_mV,relative_mV,heart_rate_bpm,episode\n";
    if (numbers == CsvNumbers::exact) return header;
    std::string rounded;
    for (std::size_t from = 0;;) {
        const std::size_t at = header.find("_mV", from);
        rounded += header.substr(from, at == std::string::npos ? std::string::npos : at - from);
        if (at == std::string::npos) return rounded;
        rounded += "_uV";
        from = at + 3;
    }
}

std::string adaptiveCsvLine(const AdaptiveRow& row, SignalColumn signalColumn, CsvNumbers numbers) {
    constexpr double microvoltsPerMillivolt = 1000;
    const auto number = [numbers](const std::optional<double>& value, double scale) {
        if (!value) return std::string();
        // Rounded as the default method's log rounds: halves away from zero.
        return numbers == CsvNumbers::exact ? numbers::exactDecimal(*value)
                                            : std::to_string(std::llround(*value * scale));
    };
    const auto level = [&](const std::optional<double>& millivolts) {
        return number(millivolts, microvoltsPerMillivolt);
    };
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
        level(of([](const auto& x) { return x.isoelectricMillivolts; })),
        level(of([](const auto& x) { return x.jMillivolts; })),
        level(of([](const auto& x) { return x.stMillivolts; })),
        level(of([](const auto& x) { return x.baselineMillivolts; })),
        level(of([](const auto& x) { return x.deviationMillivolts; })),
        level(row.measured.relativeMillivolts),
        number(beat.heartRatePerMinute, 1),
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
