// The per-beat log of the adaptive method as CSV: one header line, then one
// line a beat, or with several signals one line a beat and signal, its
// signal's number in a column of its own.
#pragma once

#include "stlog/csvLog.h"
#include "stmeasure/adaptiveMethod.h"

#include <cstdint>
#include <string>

namespace stlog {

struct AdaptiveRow {
    std::int64_t beatNumber = 0;  // position in the beat list, from 1
    stmeasure::MeasuredBeat measured;
};

// What the columns are: with the signal column or without it.
enum class SignalColumn { absent, present };

// Exact numbers: levels in mV and the heart rate with the fewest digits that
// read back as the values worked with. Rounded (--round, for reading by eye):
// levels in whole uV, their columns named so, and the heart rate in whole beats a minute.
std::string adaptiveCsvHeaderLine(SignalColumn signalColumn = SignalColumn::absent,
                                  CsvNumbers numbers = CsvNumbers::exact);
// What a beat lacks (the measurement while the average is too small, the
// heart rate before the second beat) is left empty.
std::string adaptiveCsvLine(const AdaptiveRow& row,
                            SignalColumn signalColumn = SignalColumn::absent,
                            CsvNumbers numbers = CsvNumbers::exact);
// The same line added to the end of line, whose room a log of many rows reuses.
void appendAdaptiveCsvLine(std::string& line, const AdaptiveRow& row, SignalColumn signalColumn,
                           CsvNumbers numbers);

}  // namespace stlog
