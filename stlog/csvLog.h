// The per-beat log as CSV: one header line, then one line a beat.
#pragma once

#include "stlog/beatLogRow.h"

#include <string>

namespace stlog {

std::string csvHeaderLine();
// One beat, ending with a line break. What a beat lacks (the amplitudes of
// an unmeasured beat, the sample of a window that names none) is left empty.
std::string csvLine(const BeatLogRow& row);

}  // namespace stlog
