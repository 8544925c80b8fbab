// Numbers as in the screener's log: the fewest digits that read back as the
// value worked with, in plain notation.
#include "stlog/adaptiveCsv.h"

#include "record/annotation.h"
#include "numbers/plainDecimal.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>

namespace stlog {

namespace {

// A whole number as std::to_string writes it, added to line without a string of its own.
void addInteger(std::string& line, long long value) {
    char digits[24];
    const std::to_chars_result written = std::to_chars(std::begin(digits), std::end(digits), value);
    line.append(digits, written.ptr);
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
    std::string line;
    appendAdaptiveCsvLine(line, row, signalColumn, numbers);
    return line;
}

// Each field is added to the line as it is written: a row's eighteen
// strings of their own would cost as much as the rest of its measurement.
void appendAdaptiveCsvLine(std::string& line, const AdaptiveRow& row, SignalColumn signalColumn,
                           CsvNumbers numbers) {
    constexpr double microvoltsPerMillivolt = 1000;
    const auto integer = [&line](long long value) {
        line += ',';
        addInteger(line, value);
    };
    const auto sample = [&line](const std::optional<std::int64_t>& value) {
        line += ',';
        if (value) addInteger(line, *value);
    };
    const auto number = [&line, numbers](const std::optional<double>& value, double scale) {
        line += ',';
        if (!value) return;
        // Rounded as the default method's log rounds: halves away from zero.
        if (numbers == CsvNumbers::exact)
            numbers::appendExactDecimal(line, *value);
        else
            addInteger(line, std::llround(*value * scale));
    };
    const auto level = [&](const std::optional<double>& millivolts) {
        number(millivolts, microvoltsPerMillivolt);
    };
    const stmeasure::AdaptiveBeat& beat = row.measured.measured;
    const std::optional<stmeasure::StMeasurement>& m = beat.measurement;
    const auto of = [&m](auto field) {
        return m ? std::optional<decltype(field(*m))>(field(*m)) : std::nullopt;
    };
    addInteger(line, static_cast<long long>(row.beatNumber));
    if (signalColumn == SignalColumn::present) integer(row.measured.signal);
    integer(beat.beat.sample);
    line += ',';
    const std::string_view type = record::annotationMnemonic(beat.beat.code);
    if (!type.empty())
        line += type;
    else
        addInteger(line, beat.beat.code);
    line += ',';
    line += stmeasure::averageEntryName(beat.entry);
    integer(static_cast<long long>(beat.averagedBeats));
    sample(beat.fiducialSample);
    sample(of([](const auto& x) { return x.isoelectricFirst; }));
    sample(of([](const auto& x) { return x.isoelectricEnd; }));
    sample(of([](const auto& x) { return x.onsetSample; }));
    sample(of([](const auto& x) { return x.jSample; }));
    sample(of([](const auto& x) { return x.stSample; }));
    level(of([](const auto& x) { return x.isoelectricMillivolts; }));
    level(of([](const auto& x) { return x.jMillivolts; }));
    level(of([](const auto& x) { return x.stMillivolts; }));
    level(of([](const auto& x) { return x.baselineMillivolts; }));
    level(of([](const auto& x) { return x.deviationMillivolts; }));
    level(row.measured.relativeMillivolts);
    number(beat.heartRatePerMinute, 1);
    line += ',';
    if (row.measured.episode != 0) addInteger(line, row.measured.episode);
    line += '\n';
}

}  // namespace stlog
