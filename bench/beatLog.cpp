#include "bench/beatLog.h"

#include "record/annotation.h"
#include "stmeasure/beatTypes.h"

#include <charconv>

namespace bench {

namespace {

std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t comma = line.find(',');
        fields.push_back(line.substr(0, comma));
        if (comma == std::string_view::npos) return fields;
        line.remove_prefix(comma + 1);
    }
}

// A field as a number; none for an empty one; false for one that is no number.
bool readNumber(std::string_view field, std::optional<double>& value) {
    value.reset();
    if (field.empty()) return true;
    double read = 0;
    const auto [stop, error] = std::from_chars(field.data(), field.data() + field.size(), read);
    if (error != std::errc() || stop != field.data() + field.size()) return false;
    value = read;
    return true;
}

}  // namespace

common::Result<std::vector<LogRow>> parseBeatLog(std::string_view text, int signalOfRun,
                                                 const std::string& sourceName) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (newline == std::string_view::npos) break;
        text.remove_prefix(newline + 1);
    }
    if (lines.empty()) return common::failure(sourceName + ": empty, no header line");
    const std::vector<std::string_view> names = fieldsOf(lines.front());
    const auto column = [&names](std::string_view name) -> int {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return static_cast<int>(i);
        return -1;
    };
    const char* wanted[] = {"beat_sample", "onset_sample", "j_sample", "deviation_mV",
                            "heart_rate_bpm"};
    int at[5];
    for (int i = 0; i < 5; ++i) {
        at[i] = column(wanted[i]);
        if (at[i] < 0) return common::failure(sourceName + ": no column " + wanted[i]);
    }
    const int signalAt = column("signal");
    const int typeAt = column("type");
    if (typeAt < 0) return common::failure(sourceName + ": no column type");

    std::vector<LogRow> rows;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        if (lines[n].empty()) continue;
        const std::vector<std::string_view> fields = fieldsOf(lines[n]);
        const std::string where = sourceName + ":" + std::to_string(n + 1);
        if (fields.size() != names.size())
            return common::failure(where + ": " + std::to_string(fields.size()) +
                                   " fields, the header has " + std::to_string(names.size()));
        std::optional<double> values[5];
        for (int i = 0; i < 5; ++i)
            if (!readNumber(fields[static_cast<std::size_t>(at[i])], values[i]))
                return common::failure(where + ": " + wanted[i] + " is no number");
        std::optional<double> signal = static_cast<double>(signalOfRun);
        if (signalAt >= 0 && !readNumber(fields[static_cast<std::size_t>(signalAt)], signal))
            return common::failure(where + ": signal is no number");
        if (!values[0] || !signal) return common::failure(where + ": no beat_sample or no signal");
        rows.push_back(LogRow{static_cast<int>(*signal), static_cast<std::int64_t>(*values[0]),
                              std::string(fields[static_cast<std::size_t>(typeAt)]), values[1],
                              values[2], values[3], values[4]});
    }
    return common::success(std::move(rows));
}

bool buildsAverage(const std::string& type) {
    for (int code = 0; code <= record::annotationCode::maxType; ++code)
        if (record::annotationMnemonic(code) == type) return stmeasure::buildsAverage(code);
    return false;
}

std::vector<LogRow> rowsOfSignal(const std::vector<LogRow>& rows, int signal) {
    std::vector<LogRow> kept;
    for (const LogRow& row : rows)
        if (row.signal == signal) kept.push_back(row);
    return kept;
}

}  // namespace bench
