// What rdsamp does once its options are read: open the record, turn the times
// into a window of samples, and write that window's lines.
#pragma once

#include "common/result.h"
#include "rdsamp/options.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rdsamp {

// Receives the output in pieces of whole lines; false when it could not write.
using OutputSink = std::function<bool(std::string_view)>;

// Writes the lines that options ask for to sink. Every check (record, signals,
// times, signal files) is made before the first line goes out, so that a
// failure leaves the output empty; but a multi-segment record's later
// segments are opened as the output reaches them, and a record whose master
// header declares more samples than its segments hold ends with them, so
// those failures come after what could be read (a FLAC block that cannot be
// decoded, likewise after the blocks before it).
common::Status dumpSamples(const Options& options, const std::vector<std::string>& searchFolders,
                           const OutputSink& sink);

}  // namespace rdsamp
