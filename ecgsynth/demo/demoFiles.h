// The files of a demo record, made through the record library's and the beat
// file's writers, and put into a folder all or nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ecgsynth/recordPlacement.h"

#include "common/result.h"
#include "ecgsynth/synthOptions.h"
#include "ecgsynth/demo/synthesis.h"
#include "record/header.h"

namespace ecgsynth {

struct NamedFile {
    std::string name;  // e.g. "100.qrs"
    std::string bytes;
};

// The header fields that do not depend on the samples.
record::RecordHeader demoHeaderFields(const SynthOptions& options);

// The header of the record that holds these samples: format 212, 360 Hz,
// gain 200, ADC zero and baseline 1024, 11 bits, each signal's initial value
// and checksum, and a comment with the options that make it again.
record::RecordHeader demoHeader(const SynthOptions& options, const SynthRecord& record);

// "sample,st_mv" and a line for every beat.
std::string truthText(const std::vector<Beat>& beats);

// The files beside the record: NAME.atr (a normal beat at each R peak),
// NAME.qrs (its isolines and R amplitudes measured from signal 0 as the header
// describes it) and NAME.truth.csv.
common::Result<std::vector<NamedFile>> companionFiles(const record::RecordHeader& header,
                                                      const SynthRecord& record);

// Writes the record and its companions into folder (made if missing). All of
// them are first written into a scratch folder inside it and moved to their
// names only when every one is complete, the header last, in place of an
// older record of that name (see placeRecordFiles); on a failure nothing of
// this run is left behind.
common::Status writeWholeDemoRecord(const std::string& folder, const record::RecordHeader& header,
                                    const SynthRecord& record,
                                    Replacing replacing = Replacing::ownRecordsOnly);

// The same for the demo record made a block of blockSamples at a time, so
// that memory does not grow with the record's length; the same bytes.
inline constexpr std::int64_t defaultBlockSamples = 1 << 16;
// Gives the number of beats.
common::Result<std::size_t> writeDemoRecord(const std::string& folder, const SynthOptions& options,
                                            std::int64_t blockSamples = defaultBlockSamples);

// The steps every profile shares: the folder made if missing, the files
// written into a scratch folder by writeIntoScratch (which gives their names
// in the order of placement, the header last), and put in place.
common::Result<std::filesystem::path> prepareFolder(const std::string& folder);
common::Status writeNamedFiles(const std::filesystem::path& folder,
                               const std::vector<NamedFile>& files);
using ScratchWriter =
    std::function<common::Result<std::vector<std::string>>(const std::filesystem::path& scratch)>;
// A record there that ecgsynth did not write is refused, naming its files,
// unless replacing says any record.
common::Status writeStreamedRecord(const std::string& folder, const std::string& recordName,
                                   const ScratchWriter& writeIntoScratch,
                                   const RenameStep& rename = renameFile,
                                   Replacing replacing = Replacing::ownRecordsOnly);

Replacing replacingOf(const SynthOptions& options);

}  // namespace ecgsynth
