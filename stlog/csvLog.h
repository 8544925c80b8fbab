// The per-beat log as CSV: one header line, then one line a beat.
#pragma once

#include "stlog/beatLogRow.h"

#include <string>

namespace stlog {

// How the numbers are written: exact, the fewest digits that read back as
// the screener's own values (seconds, mV, mm); or rounded, times in whole ms
// and levels in whole uV (the deviation too), for reading by eye.
enum class CsvNumbers { exact, rounded };

std::string csvHeaderLine(CsvNumbers numbers = CsvNumbers::exact);
// One beat, ending with a line break. What a beat lacks (the amplitudes of
// an unmeasured beat, the sample of a window that names none) is left empty.
std::string csvLine(const BeatLogRow& row, CsvNumbers numbers = CsvNumbers::exact);

}  // namespace stlog
