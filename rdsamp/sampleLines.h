// The text of rdsamp's output: one line per sample, the time or sample number
// first, then a tab and the value of each selected signal.
#pragma once

#include "rdsamp/options.h"
#include "record/header.h"
#include "record/signalReader.h"

#include <string>

namespace rdsamp {

// Appends one line for each sample of window to out.
//   digital:            "%15lld" sample number, "\t%7d" values; invalid samples as -32768
//   physical:           "%15.3f" seconds, "\t%7.3f" values; invalid samples as "-" in 7 columns
//   physicalMoreDigits: "%15.3f" seconds, "\t%15.8f" values; invalid samples as "-" in 15 columns
void appendSampleLines(std::string& out, OutputUnits units, const record::RecordHeader& header,
                       const record::DigitalWindow& window);

}  // namespace rdsamp
