// Everything beatfile does between its command line and its output: opens
// the record and its annotations, picks the stretch and lists the beats.
#pragma once

#include "beatfile/beatList.h"
#include "beatfile/options.h"
#include "common/result.h"

#include <string>
#include <vector>

namespace beatfile {

// More than this share of the stretch's beats left out (no valid sample in
// the isoline window) is worth a warning: such a beat file hardly screens the
// record.
inline constexpr double leftOutShareWorthAWarning = 0.1;

struct BeatFileOutput {
    std::string text;                   // the beat file
    std::vector<std::string> warnings;  // one line each, for standard error
};

// The beat file and what is worth a warning about it. The record and the
// annotation file are looked up in searchFolders (see
// record/recordSearch.h). A beat past the record's end, or a stretch that is
// empty once the record resolves its times, fails.
common::Result<BeatFileOutput> makeBeatFileWithWarnings(const Options& options,
                                                        const std::vector<std::string>& searchFolders);

// The same beat records handed to take one at a time, none kept: the
// warnings. makeBeatFileWithWarnings' text is the records formatted in turn
// (appendBeatRecord).
common::Result<std::vector<std::string>> listBeatRecords(const Options& options,
                                                         const std::vector<std::string>& searchFolders,
                                                         const BeatSink& take);

// makeBeatFile's text alone.
common::Result<std::string> makeBeatFile(const Options& options,
                                         const std::vector<std::string>& searchFolders);

}  // namespace beatfile
