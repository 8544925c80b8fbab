// One run of stlog from its options to the texts it writes: opens the record,
// gathers the beats, measures every beat in the stretch, and renders the log
// and the picture.
#pragma once

#include "record/result.h"
#include "stlog/options.h"

#include <optional>
#include <string>
#include <vector>

namespace stlog {

struct LogTexts {
    std::string csv;
    std::optional<std::string> svg;  // when --svg was given
    // For the standard error, one line each: what the log holds that the user
    // may not expect, such as beats that could not be placed.
    std::vector<std::string> warnings;
};

// searchFolders: where the record is looked for (see record/recordSearch.h).
// A beat file is opened as given, relative to the current folder.
record::Result<LogTexts> runLog(const Options& options,
                                const std::vector<std::string>& searchFolders);

}  // namespace stlog
