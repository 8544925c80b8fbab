// The command line of stscore: the record, the two annotators, the signal
// and the stretch that is scored.
#pragma once

#include "common/result.h"

#include <optional>
#include <string>
#include <vector>

namespace stscore {

// The standard scores from 5 minutes into the record: the time an analyser
// is given to settle.
inline constexpr const char* defaultStartTime = "5:00";

// The help's usage line: epicmp's order, the reference annotator and then the
// one under test.
inline constexpr const char* usageLine =
    "usage: stscore -r RECORD -a REFERENCE TEST [-s SIGNAL] [-f TIME] [-t TIME]";

// What -h and --help print.
std::string helpText();

struct Options {
    std::string recordName;                    // -r
    std::string referenceAnnotator;            // -a REFERENCE: RECORD.REFERENCE
    std::string testAnnotator;                 // -a REFERENCE TEST, or --test TEST
    std::string signal = "0";                  // -s: a number from 0 or a description
    std::string startTime = defaultStartTime;  // -f
    std::optional<std::string> endTime;        // -t; none: the record's end
    bool helpWanted = false;                   // -h, --help
};

// arguments without the program name. -a takes the reference annotator and,
// when a word that is no option follows it, the test annotator; --test names
// the test annotator on its own. Every other option but -h takes one value;
// each may be given once. -r and both annotators are needed unless help is
// asked for. The times' syntax is checked here, so that a typing mistake is
// a usage error.
common::Result<Options> parseOptions(const std::vector<std::string>& arguments);

}  // namespace stscore
