// The command line of stscore: the record, the two annotators, the signal
// and the start of the scored stretch.
#pragma once

#include "common/result.h"

#include <string>
#include <vector>

namespace stscore {

// The standard scores from 5 minutes into the record: the time an analyser
// is given to settle.
inline constexpr const char* defaultStartTime = "5:00";

// The usage line that the messages of a bad command line end with, as it has
// always read (-t is still read as --test).
inline constexpr const char* usageLine =
    "usage: stscore -r RECORD -a REFERENCE -t TEST [-s SIGNAL] [-f TIME]";
// The help's usage line, in the spelling that every tool reads alike.
inline constexpr const char* helpUsageLine =
    "usage: stscore -r RECORD -a REFERENCE --test TEST [-s SIGNAL] [-f TIME]";

// What -h and --help print.
std::string helpText();

struct Options {
    std::string recordName;                    // -r
    std::string referenceAnnotator;            // -a: RECORD.REFERENCE
    std::string testAnnotator;                 // --test (or -t): RECORD.TEST
    std::string signal = "0";                  // -s: a number from 0 or a description
    std::string startTime = defaultStartTime;  // -f
    bool helpWanted = false;                   // -h, --help
};

// arguments without the program name. Each option but -h takes one value and
// may be given once; -r, -a and --test are needed unless help is asked for. The
// start time's syntax is checked here, so that a typing mistake is a usage
// error.
common::Result<Options> parseOptions(const std::vector<std::string>& arguments);

}  // namespace stscore
