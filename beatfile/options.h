// The command line of beatfile: which record and annotator to read, which
// stretch of the record, and where the beat file goes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "record/result.h"

namespace beatfile {

inline constexpr const char* usageText =
    "usage: beatfile -r RECORD -a ANNOTATOR [-f TIME] [-t TIME] [-o FILE]";

struct Options {
    std::string recordName;                 // -r
    std::string annotator;                  // -a: the annotation file is RECORD.ANNOTATOR
    std::optional<std::string> fromTime;    // -f: the record's start when absent
    std::optional<std::string> toTime;      // -t: the record's end when absent
    std::optional<std::string> outputPath;  // -o: standard output when absent
    bool helpWanted = false;                // -h: print the usage and stop
};

// arguments without the program name. Each option but -h takes one value
// and may be given once; -r and -a are needed unless -h is given.
record::Result<Options> parseOptions(const std::vector<std::string>& arguments);

}  // namespace beatfile
