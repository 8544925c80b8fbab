// The per-beat log of the adaptive method as CSV: one header line, then one
// line a beat.
#pragma once

#include "stmeasure/adaptiveMeter.h"

#include <cstdint>
#include <optional>
#include <string>

namespace stlog {

struct AdaptiveRow {
    std::int64_t beatNumber = 0;  // position in the beat list, from 1
    stmeasure::AdaptiveBeat measured;
    std::optional<double> relativeMillivolts;  // deviation minus the reference level
    int episode = 0;                           // number of the ST episode it lies in, 0 for none
};

std::string adaptiveCsvHeaderLine();
// What a beat lacks (the measurement while the average is too small, the
// heart rate before the second beat) is left empty.
std::string adaptiveCsvLine(const AdaptiveRow& row);

}  // namespace stlog
