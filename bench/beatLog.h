// The per-beat log of stlog --method adaptive (its CSV), read by column name
// so that columns added later, and the signal column of a run over several
// signals, change nothing here.
#pragma once

#include "common/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

struct LogRow {
    int signal = 0;
    std::int64_t beatSample = 0;
    std::string type;  // the beat's label, N, V, ...
    // Empty where the log's column is: the beat was not measured.
    std::optional<double> onsetSample;
    std::optional<double> jSample;
    std::optional<double> deviationMv;
    std::optional<double> heartRateBpm;
};

// The rows of a log, in its order. A log without a signal column is of one
// signal, signalOfRun. Fails, naming sourceName and the line, on a missing
// column, a line of another length or a field that is no number.
common::Result<std::vector<LogRow>> parseBeatLog(std::string_view text, int signalOfRun,
                                                 const std::string& sourceName);

// Whether a label is of the beats that build our average (N and its kin):
// the only beats whose QRS our log places on the beat itself, where it
// measures every other beat on the average of the normal ones.
bool buildsAverage(const std::string& type);

// The rows of one signal, in the log's order (that is, by beat).
std::vector<LogRow> rowsOfSignal(const std::vector<LogRow>& rows, int signal);

}  // namespace bench
