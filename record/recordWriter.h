// Writing a record: its header and its signal files, encoded as the header
// says. Used by the tools that make records and by tests that need one.
#pragma once

#include "common/result.h"
#include "record/header.h"

#include <string>
#include <vector>

namespace record {

// Sets each signal's initial value and checksum, and the header's sample
// count, from samplesBySignal (one vector per signal of the header).
void setSampleSummaries(RecordHeader& header, const std::vector<std::vector<int>>& samplesBySignal);

// Writes folder/NAME.hea (formatHeader) and every signal file the header
// names: the signals of one file interleaved frame by frame, encoded in their
// format, after byteOffset zero bytes. samplesBySignal holds one vector per
// signal of the header, all of the same length.
common::Status writeRecord(const std::string& folder, const RecordHeader& header,
                           const std::vector<std::vector<int>>& samplesBySignal);

}  // namespace record
