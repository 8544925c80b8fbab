// The files of a demo record, made through the record library's and the beat
// file's writers, and put into a folder all or nothing.
#pragma once

#include <string>
#include <vector>

#include "ecgsynth/synthOptions.h"
#include "ecgsynth/synthesis.h"
#include "record/header.h"
#include "record/result.h"

namespace ecgsynth {

struct NamedFile {
    std::string name;  // e.g. "100.qrs"
    std::string bytes;
};

// The header of the record that holds these samples: format 212, 360 Hz,
// gain 200, ADC zero and baseline 1024, 11 bits, each signal's initial value
// and checksum, and a comment with the options that make it again.
record::RecordHeader demoHeader(const SynthOptions& options, const SynthRecord& record);

// "sample,st_mv" and a line for every beat.
std::string truthText(const std::vector<Beat>& beats);

// The files beside the record: NAME.atr (a normal beat at each R peak),
// NAME.qrs (its isolines and R amplitudes measured from signal 0 as the header
// describes it) and NAME.truth.csv.
record::Result<std::vector<NamedFile>> companionFiles(const record::RecordHeader& header, const SynthRecord& record);

// Writes the record and its companions into folder (made if missing). All of
// them are first written into a scratch folder inside it and moved to their
// names only when every one is complete, the header last; on a failure
// nothing of this run is left behind.
record::Result<bool> writeDemoRecord(const std::string& folder, const record::RecordHeader& header,
                                     const SynthRecord& record);

}  // namespace ecgsynth
