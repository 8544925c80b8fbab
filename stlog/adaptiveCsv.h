// The per-beat log of the adaptive method as CSV: one header line, then one
// line a beat, or with several signals one line a beat and signal, its
// signal's number in a column of its own.
#pragma once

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

std::string adaptiveCsvHeaderLine(SignalColumn signalColumn = SignalColumn::absent);
// What a beat lacks (the measurement while the average is too small, the
// heart rate before the second beat) is left empty.
std::string adaptiveCsvLine(const AdaptiveRow& row,
                            SignalColumn signalColumn = SignalColumn::absent);

}  // namespace stlog
