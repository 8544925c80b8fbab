// The command line of stlog: the record, where the beats come from, the four
// settings of the screener's dialogue, an optional stretch of the record and
// where the log and the picture go.
#pragma once

#include "program/stAnaConfig.h"
#include "record/result.h"
#include "stlog/csvLog.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace stlog {

inline constexpr int successStatus = 0;
inline constexpr int usageErrorStatus = 1;  // unknown option, missing or bad value
// The record or the beats cannot be read, or an output cannot be written.
inline constexpr int dataErrorStatus = 2;

// Strips drawn when --strips is not given: enough to see what kind of beats
// were reported, few enough for a picture that opens at once.
inline constexpr std::size_t defaultMaxStrips = 24;

struct Options {
    std::string recordName;                    // -r
    std::optional<std::string> beatFile;       // -q FILE: a beat file as stana reads it
    std::optional<std::string> annotator;      // -a ANNOTATOR: beats made from RECORD.ANNOTATOR
    stana::STAnaConfig settings;               // -u, -o, --slope, --hr
    std::optional<std::string> fromTime;       // -f TIME: beats from here
    std::optional<std::string> toTime;         // -t TIME: beats before this
    std::optional<std::string> csvPath;        // --csv FILE: standard output when absent
    std::optional<std::string> svgPath;        // --svg FILE: no picture when absent
    std::size_t maxStrips = defaultMaxStrips;  // --strips N
    CsvNumbers csvNumbers = CsvNumbers::exact;  // --round: CsvNumbers::rounded
    bool helpWanted = false;                   // -h or --help
};

// arguments without the program name. -r, one of -q and -a, -u, -o and --hr
// are needed; --slope is carried, as the screener carries it, and defaults to 0.
// -f and -t that ask for an empty stretch, as far as the times alone show, are
// refused.
record::Result<Options> parseOptions(const std::vector<std::string>& arguments);

std::string usageText();

}  // namespace stlog
