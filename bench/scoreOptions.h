// The command line of fiducialscore, read by the tools' option reader so that
// a mistake reads as it does in every tool.
#pragma once

#include "common/result.h"

#include <string>
#include <vector>

namespace bench {

// What -h and --help print.
extern const char* const scoreHelpText;

struct ScoreOptions {
    bool helpWanted = false;           // nothing else is filled in then
    std::string logFolder;             // --logs: stlog's logs of each record
    bool joint = false;                // --joint: the run on all signals too
    std::vector<std::string> records;  // the operands, in the order given
};

// arguments without the program name.
common::Result<ScoreOptions> parseScoreOptions(const std::vector<std::string>& arguments);

}  // namespace bench
