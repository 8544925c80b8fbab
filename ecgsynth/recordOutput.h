// Writing a record into its folder, the steps every profile shares: the
// files made in a scratch folder beside the older record, then put in its
// place all or nothing (recordPlacement.h), one run a record at a time
// (recordLock.h).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/result.h"
#include "ecgsynth/recordPlacement.h"
#include "ecgsynth/synthOptions.h"

namespace ecgsynth {

struct NamedFile {
    std::string name;  // e.g. "100.qrs"
    std::string bytes;
};

// The folder made if missing, the files written into a scratch folder by
// writeIntoScratch (which gives their names in the order of placement, the
// header last), and put in place.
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
