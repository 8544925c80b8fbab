// Everything stscore does between its command line and its output: opens the
// record's header and the two annotation files, reads the chosen signal's
// episodes from both and scores them.
#pragma once

#include "common/result.h"
#include "stscore/options.h"

#include <string>
#include <vector>

namespace stscore {

struct ScoreOutcome {
    std::string report;                 // standard output
    std::vector<std::string> warnings;  // a line each on standard error, without the tool's name
};

// The report's text; the header and the annotation files are found through
// searchFolders (see record/recordSearch.h). Fails with one line on a missing
// or unreadable file, a signal that the record does not have or that the
// episode marks cannot name, a start past the record's end or an end not
// after the start. A file with no ST mark of any signal is scored (it has no
// episodes) with a warning: it is most likely a beat file given by mistake.
common::Result<ScoreOutcome> scoreRecord(const Options& options,
                                         const std::vector<std::string>& searchFolders);

}  // namespace stscore
