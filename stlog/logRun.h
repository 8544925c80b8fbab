// One run of stlog from its options to what it writes: opens the record,
// gathers the beats, measures every beat in the stretch by the method asked
// for, writes the log as it goes and renders the picture and the episodes.
#pragma once

#include "common/result.h"
#include "stlog/options.h"
#include "stlog/streamedOutput.h"
#include "stlog/svgPicture.h"

#include <optional>
#include <string>
#include <vector>

namespace stlog {

struct OutputFile {
    std::string path;
    std::string bytes;
};

struct LogOutcome {
    // When --svg was given: what the picture is drawn from, a few numbers a
    // beat and the strips' rows, one a signal measured, written out after the
    // log (see writePictures).
    std::vector<Picture> pictures;
    std::optional<OutputFile> episodes;  // when --episodes was given
    // For the standard error, one line each: what the log holds that the user
    // may not expect, such as beats that could not be placed.
    std::vector<std::string> warnings;
};

// Refuses (as a mistake on the command line) an output that is the very
// file of an input: the record's header or signal files, or the beats. Run
// before any output is opened. A record that cannot be opened passes, for
// runLog to report.
common::Status checkOutputsAreNoInputs(const Options& options,
                                       const std::vector<std::string>& searchFolders);

// searchFolders: where the record is looked for (see record/recordSearch.h).
// A beat file is opened as given, relative to the current folder. The CSV
// goes to csv, line by line.
common::Result<LogOutcome> runLog(const Options& options,
                                  const std::vector<std::string>& searchFolders,
                                  StreamedOutput& csv);

}  // namespace stlog
