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

// How the first column tells a sample's time under -p and -P: the letter
// that may follow them, as in WFDB's sampler.
enum class TimeFormat {
    seconds,          // -p, -ps: elapsed seconds
    minutes,          // -pm: elapsed minutes
    hours,            // -ph: elapsed hours
    elapsed,          // -pe: elapsed h:mm:ss.mmm
    timeAndDate,      // -pd: [hh:mm:ss.mmm dd/mm/yyyy] from the header's base time and date
    sampleIntervals,  // -pS: the sample number
};

struct Options {
    std::string recordName;
    std::optional<std::string> fromTime;        // -f TIME (or a time of day in brackets)
    std::optional<std::string> toTime;          // -t TIME (likewise)
    std::optional<std::string> lengthInterval;  // -l INTERVAL
    std::vector<std::string> signals;           // -s: numbers or descriptions; empty = all
    OutputUnits units = OutputUnits::digital;
    TimeFormat timeFormat = TimeFormat::seconds;  // the letter after -p or -P
    bool csv = false;                             // -c: comma-separated values
    bool headings = false;                        // -v: column headings first
    std::optional<std::string> startSignal;       // -S: begin where it is first valid
    bool highResolution = false;  // -H: every sample of oversampled signals, not frame means
    bool helpWanted = false;      // -h or --help
};

// args are the program's arguments after its name.
common::Result<Options> parseOptions(const std::vector<std::string>& args);

// What -h prints: the options, the output and the exit statuses.
std::string usageText();

}  // namespace rdsamp
