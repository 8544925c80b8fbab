// The command line of rdsamp: what the user asked for, checked for syntax
// before any record is opened.
#pragma once

#include "common/result.h"

#include <optional>
#include <string>
#include <vector>

namespace rdsamp {

enum class OutputUnits {
    digital,             // ADC units (no option)
    physical,            // -p
    physicalMoreDigits,  // -P
};

struct Options {
    std::string recordName;
    std::optional<std::string> fromTime;        // -f TIME
    std::optional<std::string> toTime;          // -t TIME
    std::optional<std::string> lengthInterval;  // -l INTERVAL
    std::vector<std::string> signals;           // -s: numbers or descriptions; empty = all
    OutputUnits units = OutputUnits::digital;
    bool highResolution = false;  // -H: every sample of oversampled signals, not frame means
    bool helpWanted = false;      // -h or --help
};

// args are the program's arguments after its name.
common::Result<Options> parseOptions(const std::vector<std::string>& args);

// What -h prints: the options, the output and the exit statuses.
std::string usageText();

}  // namespace rdsamp
