// Everything beatfile does between its command line and its output: opens
// the record and its annotations, picks the stretch and lists the beats.
#pragma once

#include "beatfile/options.h"
#include "record/result.h"

#include <string>
#include <vector>

namespace beatfile {

inline constexpr int successStatus = 0;
inline constexpr int usageErrorStatus = 1;  // bad options
inline constexpr int dataErrorStatus = 2;   // record or annotations missing or unreadable

// The text of the beat file. The record and the annotation file are looked
// up in searchFolders (see record/recordSearch.h).
record::Result<std::string> makeBeatFile(const Options& options,
                                         const std::vector<std::string>& searchFolders);

}  // namespace beatfile
